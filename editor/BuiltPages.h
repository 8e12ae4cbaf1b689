#pragma once

// Registers the factories of every finished settings page. A factory registered
// before (tests register their own) is kept.
void RegisterBuiltPages();
