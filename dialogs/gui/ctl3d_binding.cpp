/*
 * Loads an optional library at run time and forwards calls to the functions found in it by name.
 * The first successful acquire loads, resolves and registers; later ones only raise a use count,
 * and the release that ends the last use unregisters and unloads. The forwarding calls test that
 * count and answer 0 or null while it is zero.
 */
#include "dialogs/gui/ctl3d_binding.h"

#include <QLibrary>

namespace {

class SystemLoader : public Ctl3dLoader {
 public:
  // The handle given out is the QLibrary object itself, so resolve and free must get this same
  // pointer back, and free ends its life.
  void* load(const char* fileName) override {
    auto* lib = new QLibrary(QString::fromLatin1(fileName));
    if (lib->load()) return lib;
    delete lib;
    return nullptr;
  }
  EntryPoint resolve(void* library, const char* name) override {
    return static_cast<QLibrary*>(library)->resolve(name);
  }
  void free(void* library) override {
    auto* lib = static_cast<QLibrary*>(library);
    lib->unload();
    delete lib;
  }
};

}  // namespace

std::unique_ptr<Ctl3dLoader> systemCtl3dLoader() { return std::make_unique<SystemLoader>(); }

Ctl3dBinding::Ctl3dBinding(std::unique_ptr<Ctl3dLoader> loader) : loader_(std::move(loader)) {}

Ctl3dBinding::~Ctl3dBinding() { unload(); }

// Clears the entries too, as their addresses point into the library just freed. The use count is
// left to the caller.
void Ctl3dBinding::unload() {
  if (library_) loader_->free(library_);
  library_ = nullptr;
  entries_ = {};
}

// Returns 1 when the library is ready for use, else 0. The count becomes 1 only after registration
// succeeds, so a failed attempt leaves it at 0 and the next call starts again from loading.
int Ctl3dBinding::ctl3dAcquire(void* instance) {
  if (ctl3dUseCount_ != 0) {
    ++ctl3dUseCount_;
    return 1;
  }
  // A missing library is the usual case and shows nothing to the user.
  library_ = loader_->load(libraryName);
  if (!library_) return 0;
  for (std::size_t i = 0; i < entryPointNames.size(); ++i) {
    entries_[i] = loader_->resolve(library_, entryPointNames[i]);
    // One missing name refuses the whole library, which is why the forwarding calls test the use
    // count and not their own entry.
    if (!entries_[i]) {
      unload();
      return 0;
    }
  }
  if (entry<RegisterFn>(Register)(instance) == 0) {
    unload();
    return 0;
  }
  ctl3dUseCount_ = 1;
  return 1;
}

void Ctl3dBinding::ctl3dRelease(void* instance) {
  if (ctl3dUseCount_ == 0) return;
  if (ctl3dUseCount_ == 1) {
    // Must come before unload, which clears this entry and frees the code behind it.
    entry<RegisterFn>(Unregister)(instance);
    unload();
    ctl3dUseCount_ = 0;
    return;
  }
  --ctl3dUseCount_;
}

int Ctl3dBinding::ctl3dSubclassDialog(void* dialog, unsigned kinds) {
  return ctl3dUseCount_ ? entry<SubclassDialogFn>(SubclassDlg)(dialog, kinds) : 0;
}

void* Ctl3dBinding::ctl3dControlColour(unsigned message, void* context, void* control, int kind) {
  return ctl3dUseCount_ ? entry<ControlColourFn>(CtlColorEx)(message, context, control, kind) : nullptr;
}

int Ctl3dBinding::ctl3dGetVersion() { return ctl3dUseCount_ ? entry<NoArgumentFn>(GetVer)() : 0; }

int Ctl3dBinding::ctl3dEnabled() { return ctl3dUseCount_ ? entry<NoArgumentFn>(Enabled)() : 0; }

int Ctl3dBinding::ctl3dColourChange() { return ctl3dUseCount_ ? entry<NoArgumentFn>(ColorChange)() : 0; }

int Ctl3dBinding::ctl3dSubclassControl(void* control) {
  return ctl3dUseCount_ ? entry<SubclassControlFn>(SubclassCtl)(control) : 0;
}

int Ctl3dBinding::ctl3dDialogFramePaint(void* dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return ctl3dUseCount_ ? entry<FramePaintFn>(DlgFramePaint)(dialog, message, wParam, lParam) : 0;
}

int Ctl3dBinding::ctl3dAutoSubclass(void* instance) {
  return ctl3dUseCount_ ? entry<RegisterFn>(AutoSubclass)(instance) : 0;
}

Ctl3dBinding& programCtl3d() {
  static Ctl3dBinding binding(systemCtl3dLoader());
  return binding;
}
