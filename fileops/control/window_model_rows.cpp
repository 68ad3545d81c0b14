#include "fileops/control/window_model_rows.h"

#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "window/kmo_window.h"
#include "window/kmo_window_filter_host.h"

namespace {

QString rowText(KMO_Window& w, int row, int role) {
  KMO_ThumbModel* model = windowThumbModel(w);
  return model && row >= 0 ? model->data(model->index(row, 0), role).toString() : QString();
}

}  // namespace

KMO_ThumbModel* windowThumbModel(KMO_Window& w) {
  return w.context().listModel();
}

QString windowRowPath(KMO_Window& w, int row) {
  return rowText(w, row, TMR_PATH);
}

QString windowRowPaired(KMO_Window& w, int row) {
  return rowText(w, row, TMR_PAIRED_PATH);
}

void markBatchRunning(KMO_Window& w, bool running) {
  if (!w.filterHost()) return;
  auto& word = w.filterHost()->pass.pendingFilterWork;
  if (running)
    word.fetchAndOrOrdered(FFW_BATCH | FFW_BATCH_COPY);
  else
    word.fetchAndAndOrdered(~quint32(FFW_BATCH | FFW_BATCH_COPY));
}
