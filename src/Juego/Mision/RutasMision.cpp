// The mission's own routes: reading BANCORUTAS and the look-up by name.
#include "Juego/Mision/RutasMision.h"

#include "utils/NodoMsb.h"

#include <cstring>

int RutasMision::Load(const NodoMsb* banco) {
    Libera();
    const NodoMsb* lista = banco ? banco->FindTag("RUTAS") : nullptr;
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        auto r = std::make_unique<Ruta>();
        if (r->Load(lista->GetElemento(i)) == 0) rutas.push_back(std::move(r));
    }
    cargada = 1;
    return 0;
}

Ruta* RutasMision::FindRuta(const char* nombre) const {
    for (const auto& r : rutas)
        if (nombre && std::strcmp(r->nombre, nombre) == 0) return r.get();
    return nullptr;
}
