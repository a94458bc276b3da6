// The mission's own routes: reading BANCORUTAS.
#include "Juego/Mision/RutasMision.h"

#include "utils/NodoMsb.h"

// Starts from an empty list and keeps, in file order, the elements whose Load gives 0, so a
// dropped route shifts the positions of those after it.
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
