// A stand-in for the three-dimensional control library, installed in a folder of the dynamic
// loader's path for ctl3d_library_test: every entry point, counting the registrations.
extern "C" {
int registrations = 0;
int Ctl3dRegister(void*) { return ++registrations; }
int Ctl3dUnregister(void*) { return --registrations, 1; }
int Ctl3dSubclassDlg(void*, unsigned) { return 1; }
int Ctl3dGetVer() { return 0x0220; }
int Ctl3dEnabled() { return 1; }
void* Ctl3dCtlColorEx(unsigned, void*, void*, int) { return nullptr; }
int Ctl3dColorChange() { return 1; }
int Ctl3dSubclassCtl(void*) { return 1; }
int Ctl3dDlgFramePaint(void*, unsigned, unsigned long, long) { return 0; }
int Ctl3dAutoSubclass(void*) { return 1; }
}
