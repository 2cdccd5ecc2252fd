/*
 * Registers Button for reflection, naming no fields of its own.
 */
#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(Button)

}  // namespace wisp
