#pragma once

#include <array>
#include <cstdint>
#include <memory>

// Where the optional three-dimensional control library comes from. The program's loader looks
// for the shared library by name; a test fills one with functions of its own.
class Ctl3dLoader {
 public:
  using EntryPoint = void (*)();
  virtual ~Ctl3dLoader() = default;
  // The library, or nullptr when there is none.
  virtual void* load(const char* fileName) = 0;
  // The named entry point, or nullptr when the library lacks it.
  virtual EntryPoint resolve(void* library, const char* name) = 0;
  virtual void free(void* library) = 0;
};

// The loader of this platform (the dynamic loader). No such library exists here, so it finds nothing.
std::unique_ptr<Ctl3dLoader> systemCtl3dLoader();

// The counted binding to the library. Every call answers 0 and calls nothing while the count
// is 0; the dialogs then paint their own background.
class Ctl3dBinding {
 public:
  // What the library's entry points take and give in this program.
  using RegisterFn = int (*)(void* instance);
  using SubclassDialogFn = int (*)(void* dialog, unsigned kinds);
  using SubclassControlFn = int (*)(void* control);
  using ControlColourFn = void* (*)(unsigned message, void* context, void* control, int kind);
  using NoArgumentFn = int (*)();
  using FramePaintFn = int (*)(void* dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // The entry points, resolved in this order; a library lacking any one of them is not used.
  static constexpr std::array<const char*, 10> entryPointNames = {
      "Ctl3dSubclassDlg", "Ctl3dGetVer",        "Ctl3dEnabled",      "Ctl3dCtlColorEx", "Ctl3dColorChange",
      "Ctl3dSubclassCtl", "Ctl3dDlgFramePaint", "Ctl3dAutoSubclass", "Ctl3dRegister",   "Ctl3dUnregister"};
  static constexpr const char* libraryName = "CTL3d.dll";
  // The kinds a dialog of this program asks for when it opens: every kind of control.
  static constexpr unsigned allControls = 0xFFFF;

  explicit Ctl3dBinding(std::unique_ptr<Ctl3dLoader> loader);
  ~Ctl3dBinding();
  Ctl3dBinding(const Ctl3dBinding&) = delete;
  Ctl3dBinding& operator=(const Ctl3dBinding&) = delete;

  // 1 when the library is in use afterwards, else 0.
  int ctl3dAcquire(void* instance);
  void ctl3dRelease(void* instance);
  std::uint16_t ctl3dUseCount() const { return ctl3dUseCount_; }

  int ctl3dSubclassDialog(void* dialog, unsigned kinds);
  // The library's brush for a control-colour request, or nullptr (paint it yourself).
  void* ctl3dControlColour(unsigned message, void* context, void* control, int kind);
  int ctl3dGetVersion();
  int ctl3dEnabled();
  int ctl3dColourChange();
  int ctl3dSubclassControl(void* control);
  int ctl3dDialogFramePaint(void* dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  int ctl3dAutoSubclass(void* instance);

 private:
  enum Entry {
    SubclassDlg,
    GetVer,
    Enabled,
    CtlColorEx,
    ColorChange,
    SubclassCtl,
    DlgFramePaint,
    AutoSubclass,
    Register,
    Unregister
  };
  template <typename Fn>
  Fn entry(Entry e) const {
    return reinterpret_cast<Fn>(entries_[e]);
  }
  void unload();

  std::unique_ptr<Ctl3dLoader> loader_;
  void* library_ = nullptr;
  std::array<Ctl3dLoader::EntryPoint, entryPointNames.size()> entries_{};
  std::uint16_t ctl3dUseCount_ = 0;
};

// The program's one binding, over the system loader: the start-up acquires it once the main
// window exists and releases it when the event loop ends; the dialogs ask it.
Ctl3dBinding& programCtl3d();
