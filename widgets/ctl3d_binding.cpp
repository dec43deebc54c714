#include "widgets/ctl3d_binding.h"

#include <QByteArray>
#include <QList>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

namespace {

// The folders where the dynamic loader looks for a library this program opens by name (its
// library path, run paths and the system's folders), as the loader itself lists them.
QList<QByteArray> loaderFolders() {
  QList<QByteArray> folders;
  void* program = ::dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size{};
  if (program && ::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    QByteArray buffer(qsizetype(size.dls_size), '\0');
    auto* list = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *list = size;
    if (::dlinfo(program, RTLD_DI_SERINFO, list) == 0)
      for (unsigned i = 0; i < list->dls_cnt; ++i) folders << QByteArray(list->dls_serpath[i].dls_name);
  }
  if (program) ::dlclose(program);
  return folders;
}

// Whether the loader's cache of the system's libraries names it. Only names of the form
// lib*.so* are ever put there.
bool inLoaderCache(const QByteArray& name) {
  if (!name.startsWith("lib") || !name.contains(".so")) return false;
  const int fd = ::open("/etc/ld.so.cache", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool found = false;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    void* map = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      found = ::memmem(map, std::size_t(info.st_size), name.constData(), std::size_t(name.size()) + 1) != nullptr;
      ::munmap(map, std::size_t(info.st_size));
    }
  }
  ::close(fd);
  return found;
}

// The library is seldom there. Asking the loader for each name in turn cost a quarter of a
// millisecond at every start: it tried each name in each folder and in each folder's
// processor-specific subfolders, which hold no more than the folder. So the loader is asked
// only for a name that is a file in one of its folders or is in its cache.
bool loaderCouldFind(const QList<QByteArray>& folders, const QByteArray& name) {
  for (const QByteArray& folder : folders)
    if (::access((folder + '/' + name).constData(), F_OK) == 0) return true;
  return inLoaderCache(name);
}

class SystemLoader : public Ctl3dLoader {
 public:
  // Under each name a Qt library loader would try for it, in its order.
  void* load(const char* fileName) override {
    const QByteArray file(fileName);
    const QList<QByteArray> folders = loaderFolders();
    for (const QByteArray& name : {"lib" + file + ".so", "lib" + file, file + ".so", file})
      if (loaderCouldFind(folders, name))
        if (void* library = ::dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL)) return library;
    return nullptr;
  }
  EntryPoint resolve(void* library, const char* name) override {
    return reinterpret_cast<EntryPoint>(::dlsym(library, name));
  }
  void free(void* library) override { ::dlclose(library); }
};

}  // namespace

std::unique_ptr<Ctl3dLoader> systemCtl3dLoader() { return std::make_unique<SystemLoader>(); }

Ctl3dBinding::Ctl3dBinding(std::unique_ptr<Ctl3dLoader> loader) : loader_(std::move(loader)) {}

Ctl3dBinding::~Ctl3dBinding() { unload(); }

void Ctl3dBinding::unload() {
  if (library_) loader_->free(library_);
  library_ = nullptr;
  entries_ = {};
}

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
