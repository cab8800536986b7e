// Anchor for the compiled-in resource files.
namespace tavio {
int resourcesAnchor() { return 0; }
}
