#pragma once

class TPageRegistry;

// Registers the factories of every finished settings page.
void RegisterBuiltPages(TPageRegistry& registry);
