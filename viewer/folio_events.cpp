// The viewer's picture and panel events: the document root raises them on
// the viewer's behalf, so each handler set is handed to the root as well.
#include <utility>

#include "viewer/folio.h"

namespace html {

void TFolio::SetOnBitmapRequest(TGetBitmapEvent handler) {
  onBitmapRequest_ = std::move(handler);
  sectionList_->OnBitmapRequest = onBitmapRequest_;
}

void TFolio::SetOnImageRequest(TGetImageEvent handler) {
  onImageRequest_ = std::move(handler);
  sectionList_->OnImageRequest = onImageRequest_;
}

void TFolio::SetOnPanelCreate(TPanelCreateEvent handler) {
  onPanelCreate_ = std::move(handler);
  sectionList_->OnPanelCreate = onPanelCreate_;
}

void TFolio::SetOnPanelDestroy(TPanelDestroyEvent handler) {
  onPanelDestroy_ = std::move(handler);
  sectionList_->OnPanelDestroy = onPanelDestroy_;
}

void TFolio::SetOnPanelPrint(TPanelPrintEvent handler) {
  onPanelPrint_ = std::move(handler);
  sectionList_->OnPanelPrint = onPanelPrint_;
}

}  // namespace html
