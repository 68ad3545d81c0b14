# Prints what the program's Qt state says about keyboard input: the open
# popup, the modal widget and window, the active window and the focus (each
# with the vtable it points at, which names its class). Used by the random
# run when a dialog does not take its answers (KMO_RANDOM_STUCK_GDB=1).
set pagination off
set confirm off
set $popup = ((void*(*)(void))_ZN12QApplication17activePopupWidgetEv)()
set $modal = ((void*(*)(void))_ZN12QApplication17activeModalWidgetEv)()
set $active = ((void*(*)(void))_ZN12QApplication12activeWindowEv)()
set $focus = ((void*(*)(void))_ZN12QApplication11focusWidgetEv)()
set $modalWindow = ((void*(*)(void))_ZN15QGuiApplication11modalWindowEv)()
set $focusWindow = ((void*(*)(void))_ZN15QGuiApplication11focusWindowEv)()
printf "popup widget %p\n", $popup
if $popup
  info symbol *(void**)$popup
end
printf "modal widget %p\n", $modal
if $modal
  info symbol *(void**)$modal
end
printf "active window %p\n", $active
if $active
  info symbol *(void**)$active
end
printf "focus widget %p\n", $focus
if $focus
  info symbol *(void**)$focus
end
printf "modal window %p\n", $modalWindow
if $modalWindow
  info symbol *(void**)$modalWindow
end
printf "focus window %p\n", $focusWindow
if $focusWindow
  info symbol *(void**)$focusWindow
end
thread apply 1 bt 25
