// Stand-in for the silhouette descriptor of highlighted objects: it only keeps the last image
// handed to it.
#pragma once

class GEBitmap;

class GEDescriptorSilueta {
public:
    void Actualiza(GEBitmap* imagen) { ultima = imagen; }

    GEBitmap* ultima = nullptr;
};
