// The scene decals (scorch marks and footprints). For now an empty holder.
#pragma once

class GEFondoObjetos {
public:
    int Init() {
        iniciado = true;
        return 0;
    }
    void Libera() { iniciado = false; }

    bool iniciado = false;
};
