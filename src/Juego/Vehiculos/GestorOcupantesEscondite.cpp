// The occupant manager of hiding places and the occupant list's saved form.
#include "Juego/Vehiculos/GestorOcupantesEscondite.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Poligono2D.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// The world lists an occupant leaves while inside.
constexpr uint32_t kListasOcultas = 447;
constexpr int32_t kEventoImpacto = 5;
// Set on a character just placed somewhere by a leave.
constexpr uint32_t kEstadoSalidaEscondite = 0x4000;

// A character reference by name; a loaded name is kept in "nombre" for a later lookup.
int SerializaRefPasajero(int grabar, Bicho*& campo, char (&nombre)[32], StreamGrabacion* s) {
    // Saving writes the reference straight from the pointer; nombre is filled only on the loading
    // path below.
    if (grabar) return SerializaRefBicho(1, campo, s);
    nombre[0] = 0;
    if (SerializaNombre(0, nombre, s)) return 1;
    // campo may stay null here while nombre keeps the text, so ResuelveReferencias can try the
    // lookup again.
    campo = nombre[0] && g_Mundo ? g_Mundo->FindBicho(nombre, 0) : nullptr;
    return 0;
}

} // namespace

// The saved form is the active byte, the owner's reference, a count, then a reference and 16 flag
// bits per occupant. Reading and writing share this one path, so the field order must stay the
// same for both. Returns 0, or 1 on failure.
int ListaPasajeros::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Vacia(), dueno = nullptr;
    auto Falla = [this] {
        Vacia();
        activo = 0;
        return 1;
    };
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return Falla();
    // An inactive list consists of that single byte, so nothing more is read or written.
    if (!activo) return 0;
    if (SerializaRefPasajero(grabar, dueno, nombreDueno, s)) return Falla();
    int32_t n = int32_t(pasajeros.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return Falla();
    // Each occupant takes at least its reference's length word and its flags.
    if (!grabar && (n < 0 || n > kMaxPasajeros || int64_t(n) * 6 > s->GetRestante())) return Falla();
    // The count has passed the limits above: with 60 bytes left, at most 10 entries are accepted
    // before anything is allocated.
    if (!grabar) pasajeros.assign(std::size_t(n), Pasajero{});
    for (Pasajero& p : pasajeros) {
        if (SerializaRefPasajero(grabar, p.bicho, p.nombre, s)) return Falla();
        s->SerializaUint16(grabar, p.flags);
        if (s->HayError()) return Falla();
    }
    return 0;
}

// Second lookup for references whose character was not found during Serializa. Names are cleared
// whatever the result, so a later call cannot retry them, and occupants still unresolved are
// dropped.
void ListaPasajeros::ResuelveReferencias() {
    if (!dueno && nombreDueno[0] && g_Mundo) dueno = g_Mundo->FindBicho(nombreDueno, 0);
    nombreDueno[0] = 0;
    std::size_t quedan = 0;
    for (Pasajero& p : pasajeros) {
        if (!p.bicho && p.nombre[0] && g_Mundo) p.bicho = g_Mundo->FindBicho(p.nombre, 0);
        p.nombre[0] = 0;
        // Compacts in place and keeps the order; quedan never passes the entry being read, so no
        // unread entry is overwritten.
        if (p.bicho) pasajeros[quedan++] = p;
    }
    pasajeros.resize(quedan);
}

ListaPasajeros::Pasajero* ListaPasajeros::FindPasajero(const Bicho* b) {
    for (Pasajero& p : pasajeros)
        if (p.bicho == b) return &p;
    return nullptr;
}

// Returns 1 for a null character or one already inside, changing nothing.
int ListaPasajeros::AddPasajero(Bicho* b) {
    if (!b || FindPasajero(b)) return 1;
    // The memberships must be recorded before the removal below, or there would be nothing to
    // restore on leaving. Only the masked bits are kept: listasMundo 0x47 is stored as 0x07,
    // because 0x40 is not in 447.
    pasajeros.push_back({b, uint16_t(b->listasMundo & kListasOcultas)});
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(b, kListasOcultas);
    b->SetVisible(false);
    b->SetContenedor(dueno);
    return 0;
}

int ListaPasajeros::SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo, int32_t flag) {
    for (std::size_t i = 0; i < pasajeros.size(); i++) {
        if (pasajeros[i].bicho != b) continue;
        // Copied first, because the erase destroys this entry.
        const uint16_t flags = pasajeros[i].flags;
        pasajeros.erase(pasajeros.begin() + std::ptrdiff_t(i));
        b->SetContenedor(nullptr);
        b->angulo = angulo;
        b->flagsEstado |= kEstadoSalidaEscondite;
        const float p[3] = {sitio.x, sitio.y, sitio.z};
        const Sector* sector = sitio.poligono ? sitio.poligono->GetSector() : nullptr;
        const int32_t esc = sector ? sector->GetIndice() : -1;
        // Without a polygon, or a sector for it, the character keeps its current escenario.
        b->SetPosicion(esc >= 0 ? esc : b->escenario, p, sitio.poligono);
        b->SetVisible(true);
        if (g_Mundo && flags) g_Mundo->AddBichoAListas(b, flags, flag ? 0 : 1);
        return 0;
    }
    return 1;
}

namespace {

// The parameter t along O + t D where it crosses the segment A + u E, both t and u in [0, 1].
bool CruzaSegmentoSalida(float ox, float oy, float dx, float dy, float ax, float ay, float ex, float ey, float& t) {
    // Solved with cross products; a zero det means parallel lines or a segment without length.
    // Example: O (0,0), D (10,0), A (4,-2), E (0,4) give det 40, t 16/40 = 0.4 and u 20/40 = 0.5,
    // so they cross.
    const float det = dx * ey - dy * ex;
    if (det == 0.0f) return false;
    const float wx = ax - ox, wy = ay - oy;
    t = (wx * ey - wy * ex) / det;
    const float u = (wx * dy - wy * dx) / det;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

uint32_t AnguloSalidaEscondite(float dy, float dx) {
    // Half a turn maps to 2^31, so 90 degrees gives 0x40000000 and -90 gives 0xC0000000. The step
    // through int64_t makes negative angles wrap; converting a negative double directly to
    // uint32_t is undefined.
    return uint32_t(int64_t(double(std::atan2(dy, dx)) * 2147483648.0 / 3.14159265358979323846));
}

} // namespace

// Casts a segment from the centre of the hiding place's polygon to the pointed spot and leaves
// through the first edge it crosses. salida and angulo are written only on success.
bool ListaPasajeros::PuntoSalida(PosMundo& salida, uint32_t& angulo, const Bicho* escondite, const Bicho* b,
                                 const Vec2& pantalla, const GEProyeccion& proyeccion, int32_t escenarioVisor) {
    if (!escondite || !b || escenarioVisor < 0 || escondite->escenario != escenarioVisor) return false;
    const PoligonoSuelo* pol = escondite->poligono;
    if (!pol) return false;
    Vec3 w;
    proyeccion.Desproyecta(w, pantalla, 0.0f);
    const float dx = w.x - pol->cx, dy = w.y - pol->cy;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    for (int32_t i = 0; i < pol->GetNumAristas(); i++) {
        const AristaPoligono* e = pol->GetArista(i);
        float t = 0.0f;
        if (!e->v0 || !e->v1 ||
            !CruzaSegmentoSalida(pol->cx, pol->cy, dx, dy, e->v0->x, e->v0->y, e->v1->x - e->v0->x, e->v1->y - e->v0->y,
                                 t))
            continue;
        PoligonoSuelo* vecino = e->vecino;
        // The crossed edge decides alone: if its neighbour is missing or refuses the character, no
        // other edge is tried.
        if (!vecino || !PoligonoSuelo::AdmiteBicho(vecino, b, 0, 0)) return false;
        float x = pol->cx + t * dx, y = pol->cy + t * dy;
        const AristaPoligono* g = e->gemela;
        const float z = g && g->h0 == g->h1 ? g->h0 : vecino->GetAlturaEn(x, y);
        // Rounding can leave the crossing point just outside the neighbour, so it is pulled 0.1%
        // towards that polygon's centre.
        if (!vecino->ContienePunto(x, y)) {
            x += (vecino->cx - x) * 0.001f;
            y += (vecino->cy - y) * 0.001f;
        }
        salida = PosMundo{x, y, z, vecino};
        angulo = AnguloSalidaEscondite(dy, dx);
        return true;
    }
    return false;
}

// Integer division drops the remainder: 100 shared by 3 gives 33 each. The test on n also prevents
// a division by zero.
int32_t ListaPasajeros::CuotaImpacto(int32_t modoDano, int32_t cantidad, int32_t n) {
    if (n < 1) return 0;
    int32_t dano = 0;
    switch (modoDano) {
        case DANO_RESTA: dano = cantidad; break;
        case DANO_MITAD: dano = 100; break;
        case DANO_MATA:
        case DANO_MATA_B: dano = 200; break;
        default: dano = 0; break;
    }
    return dano / n;
}

int32_t ListaPasajeros::RepartoImpacto(const MensajeImpacto& m) {
    // Gathered before any event is sent, so a handler that changes pasajeros cannot upset the loop
    // below.
    std::vector<Bicho*> vivos;
    for (const Pasajero& p : pasajeros)
        if (p.bicho && !(p.bicho->flagsEstado & 0x1)) vivos.push_back(p.bicho);
    if (vivos.empty() || !m.plantilla) return 0;
    DatosOrden d;
    m.plantilla->Get(d);
    PlantillaOrden cuota;
    cuota.Set(kPlantillaReparto);
    cuota.SetParametro(CuotaImpacto(d.modoDano, d.cantidad, int32_t(vivos.size())));
    MensajeImpacto copia = m;
    // The copy points to a local template, valid only until this method returns; the caller's
    // message stays unchanged.
    copia.plantilla = &cuota;
    for (Bicho* b : vivos) b->NotifyEvento(kEventoImpacto, reinterpret_cast<intptr_t>(&copia));
    return int32_t(vivos.size());
}

// Must run before AddPasajero, which hands dueno to each occupant as its container.
int GestorOcupantesEscondite::Init(Bicho* dueno) {
    lista.dueno = dueno;
    lista.activo = 1;
    return 0;
}

bool GestorOcupantesEscondite::Contiene(const Bicho* b) const {
    for (const ListaPasajeros::Pasajero& p : lista.pasajeros)
        if (p.bicho == b) return true;
    return false;
}

int GestorOcupantesEscondite::AddPasajero(Bicho* b) { return lista.AddPasajero(b); }

int GestorOcupantesEscondite::SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo) {
    return lista.SacaPasajero(b, sitio, angulo, 0);
}

int GestorOcupantesEscondite::BuscaSalida(Bicho*, PosMundo&, uint32_t&) const {
    // The manager keeps no exit places of its own: the caller falls back to the character's.
    return 0;
}
