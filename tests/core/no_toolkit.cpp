// Compiled against the plain core alone, the plotting, the picture and the
// commands, with what their targets put on the include path: were any of
// them to bring a toolkit's headers there, this would not compile.
#include "canvas/Picture.h"
#include "commands/Commands.h"
#include "commands/NumberText.h"
#include "commands/PictureDescription.h"
#include "plot/DrawGraph.h"

#if __has_include(<QtCore/qglobal.h>) || __has_include(<qglobal.h>)
#error "a Qt include folder reached the plain core"
#endif
