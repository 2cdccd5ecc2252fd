/*
 * Lists the text component's fields for reflection; no drawing happens here.
 */
#include "engine/ui/Text.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(Text, text, fontSize, alignment)

}  // namespace wisp
