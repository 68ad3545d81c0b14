#pragma once
// The window mask of a frameless dialog drawn as a rounded rectangle.
class QWidget;

void apply_rounded_window_mask(QWidget* widget, int radius);
