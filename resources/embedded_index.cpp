// Anchors the embedded-resource library; the byte arrays are generated.
#include "embedded_resources.h"
