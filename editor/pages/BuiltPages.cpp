#include "editor/BuiltPages.h"

#include "editor/PageRegistry.h"

void RegisterBuiltPages()
{
}
