#include "fileops/control/window_model_rows.h"

#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "window/kmo_window_filter_host.h"

namespace {

QString rowText(const kmo_fileops_parts_t& w, int row, int role) {
  KMO_ThumbModel* model = windowThumbModel(w);
  return model && row >= 0 ? model->data(model->index(row, 0), role).toString() : QString();
}

}  // namespace

KMO_ThumbModel* windowThumbModel(const kmo_fileops_parts_t& w) {
  return w.context.listModel();
}

QString windowRowPath(const kmo_fileops_parts_t& w, int row) {
  return rowText(w, row, TMR_PATH);
}

QString windowRowPaired(const kmo_fileops_parts_t& w, int row) {
  return rowText(w, row, TMR_PAIRED_PATH);
}

void markBatchRunning(const kmo_fileops_parts_t& w, bool running) {
  if (!w.late.filterHost()) return;
  auto& word = w.late.filterHost()->pass.pendingFilterWork;
  if (running)
    word.fetchAndOrOrdered(FFW_BATCH | FFW_BATCH_COPY);
  else
    word.fetchAndAndOrdered(~quint32(FFW_BATCH | FFW_BATCH_COPY));
}
