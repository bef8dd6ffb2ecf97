#pragma once
// The application's events that the document root raises on the viewer's
// behalf: picture requests and panels. The viewer copies its handlers into
// the root when they are set; the sender is the viewer (none for a root of
// its own, as in a printing copy).
#include <functional>
#include <memory>
#include <string>

#include "images/image_object.h"
#include "platform/bitmap.h"
#include "platform/color.h"

namespace html {

class TFolio;
class TFolioPanel;

using TGetBitmapEvent = std::function<void(TFolio* Sender, const std::string& SRC,
                                           std::unique_ptr<plat::TBitmap>& Bitmap, plat::TColor& Color)>;
using TGetImageEvent =
    std::function<void(TFolio* Sender, const std::string& SRC, const TMemoryStream*& Stream)>;
// Turns an image name into the name fetched; never set by the viewer.
using TExpandNameEvent = std::function<void(TFolio* Sender, const std::string& SRC, std::string& Result)>;
using TPanelCreateEvent = std::function<void(TFolio* Sender, const std::string& AName, const std::string& AType,
                                             const std::string& SRC, TFolioPanel& Panel)>;
using TPanelDestroyEvent = std::function<void(TFolio* Sender, TFolioPanel& Panel)>;
using TPanelPrintEvent = std::function<void(TFolio* Sender, TFolioPanel& Panel, plat::TBitmap& Bitmap)>;

}  // namespace html
