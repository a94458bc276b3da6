// What a camera looks at: the standing points of the fences and facades in front of it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"

namespace {

// Gathers what lies before a camera and appends a contact result for each object that passes. The
// camera's polygon gives the scenario, and one frontal region, computed once per call, serves
// every candidate. Cheap tests on that region come first, and the contact calculation then has the
// last word. The result list is never cleared here, so the two searches can fill the same one.
constexpr float kDistanciaContacto = 12.0f;

// Gives -1 when the camera, its polygon or the polygon's sector is missing; both searches then add
// nothing.
int32_t EscenarioCamara(const float camara[3], const PoligonoSuelo* p) {
    return camara && p && p->GetSector() ? p->GetSector()->GetIndice() : -1;
}

} // namespace

void Mundo::FindObjetosVisiblesCamara(std::vector<ResultadoContacto>& lista, const float camara[3],
                                      const PoligonoSuelo* poligonoCamara, uint32_t angulo, float alcance) {
    const int32_t indice = EscenarioCamara(camara, poligonoCamara);
    Escenario* e = indice >= 0 ? GetEscenario(indice) : nullptr;
    if (!e) return;
    RegionFrontal region;
    ContactoMapa::Calcula(camara, angulo, region);
    for (NodoLista* n = e->vallas.GetPrimerNodo(); n; n = e->vallas.GetSiguiente(n)) {
        const Bicho* v = ListaEnlazada<Bicho*>::GetElemento(n);
        // Fences alone get the height test; the facade search has no such step.
        if (!ContactoMapa::IsAlturaCercana(camara[2], v) || !ContactoMapa::TestBicho(camara, v, alcance, region))
            continue;
        ResultadoContacto r;
        if (ContactoMapa::CalculaBicho(camara, kDistanciaContacto, v, r)) lista.push_back(r);
    }
}

void Mundo::FindObjetosVisiblesCamara2(std::vector<ResultadoContacto>& lista, const float camara[3],
                                       const PoligonoSuelo* poligonoCamara, uint32_t angulo, float alcance) {
    const int32_t indice = EscenarioCamara(camara, poligonoCamara);
    if (indice < 0) return;
    RegionFrontal region;
    ContactoMapa::Calcula(camara, angulo, region);
    for (const DescFachada* f : fachadas) {
        // Facades come from one list for the whole world, so those of other scenarios are dropped
        // by index here.
        if (!f || f->GetEscenario() != indice || !ContactoMapa::TestPunto(camara, f, alcance, region)) continue;
        ResultadoContacto r;
        if (ContactoMapa::CalculaObjeto(camara, kDistanciaContacto, f, r)) lista.push_back(r);
    }
}
