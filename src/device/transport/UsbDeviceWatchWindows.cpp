/*
 * Turns the system's WM_DEVICECHANGE broadcasts into calls of onChange through a hidden top-level
 * window of a class registered for it. The worker's pointer travels through CreateWindowExW's
 * creation parameter into the window's extra bytes on WM_NCCREATE, and is cleared again on
 * WM_NCDESTROY. The window procedure finds the worker only through those bytes, and the creating
 * thread is the one that receives the messages.
 */
#include "device/transport/UsbDeviceWatch.h"

#include <juce_core/juce_core.h>

#include <windows.h>
#include <dbt.h>

// A hidden tool window of its own class, which the system's device-change
// broadcasts reach like every top-level window. The window keeps a pointer
// to its worker in its extra bytes, set when it is created.
class UsbDeviceWatch::Worker
{
public:
    explicit Worker (std::function<void()> changed)
        : onChange (std::move (changed)),
          instance (GetModuleHandleW (nullptr))
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.cbWndExtra = sizeof (Worker*);
        windowClass.hInstance = instance;
        windowClass.lpszClassName = className;
        RegisterClassExW (&windowClass);

        // With no parent the window is top-level, so broadcasts reach it. Its handle is stored by
        // the window procedure during creation, not taken from the return value.
        CreateWindowExW (WS_EX_TOOLWINDOW, className, L"", 0, 0, 0, 0, 0, nullptr, nullptr, instance, this);
    }

    ~Worker()
    {
        if (window != nullptr)
            DestroyWindow (window);

        UnregisterClassW (className, instance);
    }

private:
    static constexpr const wchar_t* className = L"DeviceChangeNotifier";

    static LRESULT CALLBACK windowProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
        {
            auto* worker = static_cast<Worker*> (reinterpret_cast<CREATESTRUCTW*> (lParam)->lpCreateParams);
            SetWindowLongPtrW (window, 0, reinterpret_cast<LONG_PTR> (worker));
            worker->window = window;
        }

        // Messages that come before WM_NCCREATE or after WM_NCDESTROY find zero here, since the
        // extra bytes start zeroed, and go straight to the default procedure.
        auto* worker = reinterpret_cast<Worker*> (GetWindowLongPtrW (window, 0));

        if (worker != nullptr && message == WM_NCDESTROY)
        {
            worker->window = nullptr;
            SetWindowLongPtrW (window, 0, 0);
        }

        if (worker != nullptr && message == WM_DEVICECHANGE)
        {
            worker->onChange();

            switch (wParam)
            {
                case DBT_DEVNODES_CHANGED:     DBG ("device changed...."); break;
                case DBT_DEVICEARRIVAL:        DBG ("device arrival."); break;
                case DBT_DEVICEREMOVECOMPLETE: DBG ("device remove complete."); break;
                default:                       DBG ("device changed: " << (int) wParam); break;
            }

            // TRUE also grants any query-remove request that arrives this way.
            return TRUE;
        }

        return DefWindowProcW (window, message, wParam, lParam);
    }

    const std::function<void()> onChange;
    const HINSTANCE instance;
    HWND window = nullptr;
};

UsbDeviceWatch::UsbDeviceWatch (std::function<void()> onChange)
    : worker (std::make_unique<Worker> (std::move (onChange)))
{
}

UsbDeviceWatch::~UsbDeviceWatch() = default;
