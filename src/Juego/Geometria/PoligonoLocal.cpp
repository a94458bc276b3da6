// Outlines with inline room.
#include "Juego/Geometria/PoligonoLocal.h"

#include <new>

// Chooses the storage for n vertices, inline up to 20 and on the heap above that, and leaves the
// outline empty when the allocation fails.
int PoligonoLocal::SetNumVertices(int32_t n) {
    if (n == num_) return num_ == 0 ? 1 : 0;
    monticulo_.reset();
    vertices_ = locales_;
    num_ = 0;
    if (n <= 0) return 1;
    if (n > kVerticesLocales) {
        monticulo_.reset(new (std::nothrow) Vertice2D[size_t(n)]);
        if (!monticulo_) return 1;
        vertices_ = monticulo_.get();
    }
    num_ = n;
    return 0;
}
