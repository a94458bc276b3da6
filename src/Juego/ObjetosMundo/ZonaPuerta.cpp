// Door zones: set-up, the creatures they collect and their saved form.
#include "Juego/ObjetosMundo/ZonaPuerta.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

// Keeps an upright cylinder at a door, tests whether a creature's volume touches it and holds the
// creatures found there. Init starts from Clear and raises activo as its last step, so after a
// failed set-up Toca answers false. Toca only tests and AddBicho does the listing; entries then
// stay until Vacia, Clear or a load empties the list. Serializa runs one sequence of fields for
// both saving and loading.
int ZonaPuerta::Init(int32_t sectorZona, const float p[3], float radio, float altura, int32_t claveZona) {
    Clear();
    sector = sectorZona;
    clave = claveZona;
    for (int i = 0; i < 3; i++) pos[i] = p[i];
    // The sign is tested before the cast, because -1 would turn into a huge unsigned index.
    // Without a sector the polygon stays null and the zone can still become active.
    const Sector* s = (g_Mundo && sectorZona >= 0) ? g_Mundo->GetSector(uint32_t(sectorZona)) : nullptr;
    poligono = s ? s->FindPoligonoZ(p[0], p[1], p[2]) : nullptr;
    // A zone without extent would never hold anyone.
    if (!(radio > 0) || altura < 0 || volumen.Set(altura, radio)) return 1;
    // Reached only with a usable cylinder; the test above is written as !(radio > 0) so that a NaN
    // radius is turned away too.
    activo = 1;
    return 0;
}

void ZonaPuerta::Clear() {
    activo = 0;
    clave = 0;
    pos[0] = pos[1] = pos[2] = 0;
    sector = -1;
    poligono = nullptr;
    bichos.Vacia();
}

bool ZonaPuerta::AddBicho(Bicho* b) {
    if (!b) return false;
    return bichos.Contiene(b) || bichos.Add(b);
}

bool ZonaPuerta::Contiene(const Bicho* b) const { return b && bichos.Contiene(const_cast<Bicho*>(b)); }

bool ZonaPuerta::Toca(Bicho* b) {
    // Heights that merely meet count as overlap below: with the zone at z 10 and a height of 5, a
    // creature standing at z 15 still goes on to the ground test, one at 15.5 does not.
    if (!activo || !b || !b->volumen || b->escenario != sector) return false;
    // Vertical overlap of the two upright prisms, then their ground shapes.
    if (b->pos[2] > pos[2] + volumen.GetAltura() || b->pos[2] + b->volumen->GetAltura() < pos[2]) return false;
    // A light vehicle is caught at twice the zone's usual reach.
    const float radio = b->tipoColision == kTipoColisionVehiculo ? kRadioVehiculo : volumen.radio;
    return VolColision::IntersectaCirculo(pos, radio, b->volumen, b->pos, b->angulo);
}

int ZonaPuerta::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Three filler bytes after the active byte make the block 1 + 3 + 4 + 12 + 4 = 24 bytes.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, activo);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, clave);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, sector);
    if (s->HayError() || volumen.Serializa(grabar, s)) return 1;
    int32_t n = bichos.GetNumElementos();
    if (!SerializaCuenta(grabar, s, n, 4, 100000)) return 1;
    if (!grabar) bichos.Vacia();
    NodoLista* nodo = bichos.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (grabar) {
            b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            nodo = bichos.GetSiguiente(nodo);
        }
        if (SerializaRefBicho(grabar, b, s)) return 1;
        // A reference that loads as null is skipped without failing, so the list can end up
        // shorter than n.
        if (!grabar && b && !AddBicho(b)) return 1;
    }
    return SerializaRefSector(grabar, poligono, s) || s->HayError() ? 1 : 0;
}
