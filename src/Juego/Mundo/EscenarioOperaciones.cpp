// Scenario records at run time: water height, views and contours, camera zones, rivers, blocks of
// the 3D background, registrations, resonant scenarios, water currents, correspondences and the
// links between scenarios' scenes.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Works out geometry and run-time state for scenario records: mapping points between linked
// scenarios, testing view restrictions, finding the nearest river point and setting water
// currents. Directions travel as 32-bit binary angles, where a full turn is 2^32 and subtraction
// wraps. Requests to show or hide background blocks wait in pending lists until CargaFondo3D has
// loaded the picture, which then replays them into the masks. Noises and currents reach their
// sectors through g_Mundo, so without a world they change nothing.
constexpr double kPi = 3.14159265358979323846;

// The binary angle of a direction (radians x 2^31/pi, truncated, wrapping).
uint32_t AnguloBinario(double dy, double dx) {
    // A direction of (dx 0, dy 1) is pi/2 and gives 2^30, or 0x40000000; (0, -1) gives -2^30,
    // which wraps to 0xC0000000. The cast goes through int64_t because converting a negative
    // double straight to an unsigned type is undefined.
    double a = std::trunc(std::atan2(dy, dx) * 2147483648.0 / kPi);
    return uint32_t(uint64_t(int64_t(a)));
}

bool EsAgua(const PoligonoSuelo& p) { return p.tipoSuelo >= 2 && p.tipoSuelo <= 4; }

} // namespace

// PUNTUAL ignores q and gives a fixed point, SINCRONA returns q as it is, and CAJA scales, turns
// and shifts it. Any other tipo leaves the zeros. Since out is cleared before q is read, the two
// must not be the same array.
void Correspondencia::GetPunto(const float q[3], float out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (tipo == PUNTUAL) {
        std::memcpy(out, p0, sizeof p0);
    } else if (tipo == SINCRONA) {
        std::memcpy(out, q, 3 * sizeof(float));
    } else if (tipo == CAJA) {
        // An axis whose interior box has no size maps to the exterior point.
        float g[3];
        for (int i = 0; i < 3; i++) {
            float l = p1[i] - p0[i];
            // Scales the offset from p0 on each axis. With p0 10, p1 20 and s 4, a q of 15 gives 4
            // / 10 * 5 = 2. Points outside the box are not clamped, they carry on in proportion.
            g[i] = l != 0 ? s[i] / l * (q[i] - p0[i]) : 0.0f;
        }
        // The binary angle is read as signed, so it turns back into radians between -pi and pi:
        // 0xC0000000 gives -pi/2. Only x and y are rotated; z is just scaled and shifted.
        double a = double(int32_t(AnguloBinario(d[1], d[0]))) * 2.0 * kPi / 4294967296.0;
        float c = float(std::cos(a)), sn = float(std::sin(a));
        out[0] = g[0] * c - g[1] * sn + e[0];
        out[1] = g[1] * c + g[0] * sn + e[1];
        out[2] = g[2] + e[2];
    }
}

// Gives one representative point when there is no position to map. A SINCRONA correspondence has
// no point of its own, so it needs the pivot and stays at the origin without one.
void Correspondencia::CalculaPunto(const float pivote[3], float out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (tipo == PUNTUAL) {
        std::memcpy(out, p0, sizeof p0);
    } else if (tipo == CAJA) {
        // The middle of the interior box goes through GetPunto, so it gets the same scale, turn
        // and shift as a point that is mapped normally.
        float m[3] = {(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, (p0[2] + p1[2]) / 2};
        GetPunto(m, out);
    } else if (tipo == SINCRONA && pivote) {
        std::memcpy(out, pivote, 3 * sizeof(float));
    }
}

// The line and the height range count only when both are fixed, unless zonaDecide is set. With
// zonaDecide the height range is ignored and the view's screen zone decides alone. If that test
// cannot run, for want of a projection, a zone or a vista from 0 to 3, the line still decides when
// it is fixed, and otherwise the point is admitted.
bool RestriccionVista::Admite(const float p[3], const GEProyeccion* proyeccion, int32_t vista) const {
    if (!zonaDecide && !(rectaFijada && rangoFijado)) return true;
    bool r = true;
    if (!zonaDecide && rangoFijado && (p[2] < zMin || p[2] > zMax)) r = false;
    if (zonaDecide && vista >= 0 && vista <= 3 && zonas[vista] && proyeccion) {
        Vec2 s;
        proyeccion->Proyecta(s, Vec3{p[0], p[1], p[2]});
        return zonas[vista]->IsInside(s.x, s.y);
    }
    if (rectaFijada) {
        const float *a = recta[0], *b = recta[1];
        // The sign tells the side of the line from a to b. With a (0,0) and b (10,0) the sum is
        // -10 * y, so a point at y 5 gives -50 and is refused, while y -5 or a point on the line
        // passes. Swapping the two ends swaps the admitted side.
        if ((b[1] - a[1]) * (p[0] - a[0]) + (a[0] - b[0]) * (p[1] - a[1]) < 0) return false;
    }
    return r;
}

bool EnlaceEscenarios::IsVisible(const Vec3& p, const GEProyeccion* proyeccion, int32_t vista) const {
    if (!restriccion_) return true;
    const float punto[3] = {p.x, p.y, p.z};
    return restriccion_->Admite(punto, proyeccion, vista);
}

// With angulo0 0xF0000000 and angulo1 0x10000000 the arc spans 0x20000000. A giro of 0x08000000
// lies 0x18000000 past the start and is hidden; 0x20000000 lies 0x30000000 past it and is not.
bool EnlaceEscenarios::IsOculto(uint32_t giro) const {
    const RestriccionVista* r = restriccion_;
    // Inside the arc from angulo0 round to angulo1 (arcs may wrap).
    return r && r->angulosFijados && giro - r->angulo0 <= r->angulo1 - r->angulo0;
}

// Over the floor, the stored height is added to the polygon's plane, or to c alone when flag 4 is
// set. With zSuperficie 2, a 0.5, b 0, c 10 and x 4 the result is 14. In any other mode, or over
// the floor without a polygon, callers get 100000000 and must tell it from a real height.
float Escenario::GetZSuperficie(const PoligonoSuelo* p, const float punto[3]) const {
    if (modoSuperficie == AGUA_ABSOLUTA) return zSuperficie;
    if (modoSuperficie == AGUA_SOBRE_SUELO && p) {
        if (p->flags & 4) return zSuperficie + p->c;
        return zSuperficie + p->a * punto[0] + p->b * punto[1] + p->c;
    }
    return 100000000.0f;
}

// Only the first coordinate is compared, so kSinPosGiro there marks the whole position as unset.
bool Escenario::TienePosGiro() const { return escena && tipo == TIPO_3D && posGiro[0] != kSinPosGiro; }

// Picks the ready viewpoint whose giro is closest to the angle, in degrees. The result is -1
// without a scene, outside 2D scenarios or when no viewpoint is ready. On a tie the lower index
// stays, because only a strictly smaller distance replaces it.
int Escenario::FindVistaPorAngulo(float grados) const {
    if (!escena || tipo != TIPO_2D) return -1;
    double v = std::trunc(std::fmod(double(grados) * 4294967296.0 / 360.0, 4294967296.0));
    // NaN is the one value not equal to itself; it counts as angle 0, since converting it to an
    // integer is undefined. 90 degrees becomes 2^30 and -90 wraps to 0xC0000000.
    uint32_t angulo = v == v ? uint32_t(uint64_t(int64_t(v))) : 0;
    int mejor = -1;
    double menor = 360.0;
    for (uint32_t i = 0; i < escena->numPuntosVista; i++) {
        GEPuntoVista* pv = escena->GetPuntoVista(int(i));
        if (!pv || !pv->IsListo()) continue;
        // Reading the wrapped difference as signed gives the short way round: 350 and 10 degrees
        // are 20 apart, not 340. The distance is at most 180, so the first ready view always beats
        // the starting 360.
        double d = std::fabs(double(int32_t(pv->giro - angulo)) * 360.0 / 4294967296.0);
        if (d < menor) menor = d, mejor = int(i);
    }
    return mejor;
}

// The loop does not stop at a match, so the last contour stored for a view wins. The polygon still
// belongs to contornos and the caller must not free it.
const Poligono2D* Escenario::FindContorno(int32_t vista) const {
    const Poligono2D* r = nullptr;
    for (const ContornoVista& c : contornos)
        if (c.vista == vista) r = c.poligono.get();
    return r;
}

// The first listed zone that holds the polygon wins, so the order of zonasCamara is a priority.
// Any output pointer may be null, and on false nothing has been written.
bool Escenario::FindZonaCamaraAutomatica(const PoligonoSuelo* p, int32_t* zona, int32_t* travelling, float* giro,
                                         float* inclinacion, float* zoom, float punto[3], float* escala) const {
    if (!p) return false;
    for (const ZonaCamaraAutomatica& z : zonasCamara) {
        if (z.zona < 0 || !p->IsEnZona(z.zona)) continue;
        if (zona) *zona = z.zona;
        if (travelling) *travelling = z.travelling;
        if (giro) *giro = z.giro;
        if (inclinacion) *inclinacion = z.inclinacion;
        if (zoom) *zoom = z.zoom;
        if (punto) std::memcpy(punto, z.pos, sizeof z.pos);
        if (escala) *escala = z.escala;
        return true;
    }
    return false;
}

// Measures q against each segment of each river line. With no segment at all, as when the lines
// have fewer than two points, it returns FLT_MAX and leaves cercano untouched.
float Escenario::DistanciaRio(const float q[3], float cercano[3]) const {
    float mejor = FLT_MAX;
    for (const LineaRio& r : rios)
        for (size_t i = 0; i + 1 < r.puntos.size(); i++) {
            const auto &a = r.puntos[i], &b = r.puntos[i + 1];
            float dx = b[0] - a[0], dy = b[1] - a[1];
            float l2 = dx * dx + dy * dy;
            // Position along the segment in x and y, 0 at a and 1 at b. With a (0,0), b (10,0) and
            // q (4,3) it is 40 / 100 = 0.4, so the nearest point is (4,0) at distance 3. A segment
            // without length gets -1, which avoids a division by zero and selects a.
            float t = l2 > 0 ? ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / l2 : -1.0f;
            float d, px, py, pz = 0;
            bool extremo = t < 0 || t > 1;
            if (!extremo) {
                px = a[0] + t * dx, py = a[1] + t * dy;
                d = std::hypot(q[0] - px, q[1] - py);
            } else {
                const auto& e = t < 0 ? a : b;
                px = e[0], py = e[1], pz = e[2];
                // Beyond the ends the distance includes the height difference; between them only x
                // and y are measured.
                d = std::sqrt((q[0] - e[0]) * (q[0] - e[0]) + (q[1] - e[1]) * (q[1] - e[1]) +
                              (q[2] - e[2]) * (q[2] - e[2]));
            }
            if (d < mejor) {
                mejor = d;
                if (cercano) {
                    cercano[0] = px, cercano[1] = py;
                    // Between the ends no height is worked out and cercano[2] keeps what it held,
                    // so a caller that reads it must set it first.
                    if (extremo) cercano[2] = pz;
                }
            }
        }
    return mejor;
}

// A true result guarantees a scene, which is why the block methods below use escena without
// checking it again.
bool Escenario::FondoEsPropio() const {
    return tipo == TIPO_3D && escena && escena->GetTipo() == GEEscena::TIPO_CAMARAS;
}

namespace {
// A block index as a mask bit; none for an index outside the 64 the masks hold.
uint64_t BitBloque(int32_t i) { return i >= 0 && i < 64 ? uint64_t(1) << i : 0; }
// The 3D background names no blocks yet: every name is unknown until it does.
int32_t IndiceBloqueFondo(const GEEscena&, const char*) { return -1; }

} // namespace

// The array starts zeroed and at most 31 characters are copied, so the last byte stays the
// terminator, which strncpy does not add to a full copy. A null name is queued as an empty one.
void Escenario::AddPendiente(std::vector<std::array<char, 32>>& lista, const char* n) {
    std::array<char, 32> e{};
    if (n) std::strncpy(e.data(), n, 31);
    lista.push_back(e);
}

// Goes after each mask change. The masks stay in the scenario; the scene's cameras are only
// invalidated.
void Escenario::EnviaMascaras() {
    if (escena) escena->InvalidaCamaras();
}

// Names are looked up in the loaded background, so an earlier request is queued for
// AplicaBloquesPendientes. A name without a block gives index -1 and an empty bit, which leaves
// the mask as it was.
void Escenario::MuestraBloque(const char* n) {
    if (!FondoEsPropio()) return;
    if (!escena->fondo3D.IsCargado()) return AddPendiente(pendientesMostrar, n);
    bloquesVisibles |= BitBloque(IndiceBloqueFondo(*escena, n));
    EnviaMascaras();
}

void Escenario::OcultaBloque(const char* n) {
    if (!FondoEsPropio()) return;
    if (!escena->fondo3D.IsCargado()) return AddPendiente(pendientesOcultar, n);
    bloquesVisibles &= ~BitBloque(IndiceBloqueFondo(*escena, n));
    EnviaMascaras();
}

void Escenario::BloqueSinZBuffer(const char* n) {
    if (!FondoEsPropio()) return;
    if (!escena->fondo3D.IsCargado()) return AddPendiente(pendientesSinZ, n);
    bloquesSinZ |= BitBloque(IndiceBloqueFondo(*escena, n));
    EnviaMascaras();
}

// The hide requests are applied after the show requests, whatever order they came in, so hiding
// has the last word for a name in both lists. Clearing the lists keeps a later load from replaying
// them.
void Escenario::AplicaBloquesPendientes() {
    if (!FondoEsPropio() || !escena->fondo3D.IsCargado()) return;
    for (const auto& n : pendientesMostrar) bloquesVisibles |= BitBloque(IndiceBloqueFondo(*escena, n.data()));
    for (const auto& n : pendientesOcultar) bloquesVisibles &= ~BitBloque(IndiceBloqueFondo(*escena, n.data()));
    for (const auto& n : pendientesSinZ) bloquesSinZ |= BitBloque(IndiceBloqueFondo(*escena, n.data()));
    pendientesMostrar.clear(), pendientesOcultar.clear(), pendientesSinZ.clear();
    EnviaMascaras();
}

// Gives -1 without a scene, a value SetBloqueEncendido ignores, so the result can be passed
// straight on.
int32_t Escenario::FindObjetoEscena(const char* n) const { return escena ? escena->bloques.FindItem(n) : -1; }

// Asking for the state a block already has does nothing, so this scenario adds itself as a user of
// a block once and withdraws once.
void Escenario::SetBloqueEncendido(int32_t bloque, bool encendido) {
    if (!escena || bloque == -1) return;
    // The list keeps the block even when the block manager refuses it (a scene without a
    // description): the switch stands and is saved as the scripts left it.
    auto it = std::find(bloquesEncendidos.begin(), bloquesEncendidos.end(), bloque);
    if (encendido && it == bloquesEncendidos.end()) {
        escena->bloques.AddUsuario(bloque);
        bloquesEncendidos.push_back(bloque);
    } else if (!encendido && it != bloquesEncendidos.end()) {
        escena->bloques.QuitaUsuario(bloque);
        bloquesEncendidos.erase(it);
    }
}

// The directory and file name are joined as they stand, so directorio must end in its separator.
// When the load fails GR_CARGADO stays clear, and CargaFondo3DSiFalta tries again on its next
// call. Pending blocks can only be applied after a successful load.
void Escenario::CargaFondo3D() {
    if (tipo != TIPO_3D || !escena) return;
    std::string f = directorio + ficheroImagen;
    if (escena->CargaFondo(f.c_str()) != 0) return;
    estadoGraficos[GR_CARGADO] = 1;
    AplicaBloquesPendientes();
}

void Escenario::CargaFondo3DSiFalta() {
    if (tipo == TIPO_3D && !estadoGraficos[GR_CARGADO]) CargaFondo3D();
}

// Clearing GR_CARGADO lets CargaFondo3DSiFalta bring the background back. The block masks are not
// reset, so earlier choices outlast the unloading.
void Escenario::DescargaFondo3D() {
    if (tipo != TIPO_3D) return;
    if (escena) escena->LiberaFondo();
    estadoGraficos[GR_CARGADO] = 0;
}

void Escenario::AddVentana(Bicho* b) { ventanas.Add(b); }
void Escenario::QuitaVentana(Bicho* b) { ventanas.RemoveElemento(b); }
void Escenario::AddValla(Bicho* b) { vallas.Add(b); }
void Escenario::AddPuerta(Bicho* b) { puertas.Add(b); }
void Escenario::QuitaPuerta(Bicho* b) { puertas.RemoveElemento(b); }

// Turns the names of resonant scenarios into indices, so it needs the scenario table already
// named. Each name is dropped after its lookup and cannot be resolved a second time; one not found
// leaves -1. The storm ambience is also created here when it rains or snows.
void Escenario::ResuelveResonantes() {
    for (EscenarioResonante& r : resonantes) {
        GestorEscenarios* g = g_Mundo ? g_Mundo->gestorEscenarios : gestor_;
        r.escenario = g ? g->FindEscenario(r.nombre.c_str()) : -1;
        r.nombre.clear();
    }
    if (lloviendo || nevando) {
        ambiente = std::make_unique<AmbienteTormenta>();
        ambiente->Init(indice, meteoEnBriefing);
        // Rain takes precedence when both flags are set.
        ambiente->SetTipo(lloviendo ? AmbienteTormenta::TIPO_LLUVIA : AmbienteTormenta::TIPO_NIEVE);
        if (primerTickLluvia != -1) ambiente->primerTickLluvia = primerTickLluvia;
        if (g_Opciones && !g_Opciones->efectosAtmosfericos) ambiente->Desactiva();
        // The scene gets a plain pointer while the scenario keeps ownership, so ambiente must live
        // as long as the scene uses it.
        if (escena) escena->SetAmbienteTormenta(ambiente.get());
    }
}

// Places a copy of the noise at the centre of each resonant scenario and counts the copies
// accepted. It relies on the indices set by ResuelveResonantes; an index of -1 yields no polygon
// and is passed over.
int Escenario::PropagaRuido(const Ruido& r) {
    GestorRuidos* ruidos = g_Mundo ? g_Mundo->GetGestorRuidos() : nullptr;
    if (!ruidos) return 0;
    int copias = 0;
    for (const EscenarioResonante& e : resonantes) {
        float centro[3];
        if (PoligonoSuelo* p = PoligonoCentral(e.escenario, centro))
            if (ruidos->AddRuidoCopia(&r, centro, p)) copias++;
    }
    return copias;
}

// Takes polygon 0 of the sector as its centre. centro is written only when a polygon is returned.
PoligonoSuelo* Escenario::PoligonoCentral(int32_t indice, float centro[3]) {
    const Sector* s = g_Mundo && indice >= 0 ? g_Mundo->GetSector(uint32_t(indice)) : nullptr;
    PoligonoSuelo* p = s && s->IsConstruido() ? s->GetPoligono(0) : nullptr;
    if (!p) return nullptr;
    centro[0] = p->cx;
    centro[1] = p->cy;
    centro[2] = p->cz;
    return p;
}

void Escenario::SetCorrienteDesdePunto(const char* zona, const float punto[3], float velocidad) {
    Sector* s = g_Mundo ? g_Mundo->FindSector(nombre.c_str()) : nullptr;
    int32_t z = s ? s->FindZona(zona) : -1;
    if (z < 0) return;
    // Clamped before the cast, because converting a float beyond the range of int32_t is
    // undefined. The fraction is dropped, so 2.7 becomes 2.
    int32_t fuerza = int32_t(std::clamp(velocidad, -1e6f, 1e6f));
    int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
    for (int32_t i = 0; i < n; i++) {
        PoligonoSuelo& p = *s->GetPoligonoGlobal(uint32_t(i));
        if (!EsAgua(p) || !p.IsEnZona(z)) continue;
        // The angle runs from punto to the polygon's centre, so the water flows away from the
        // point: with punto (0,0) and a centre at (10,0) it is 0.
        p.SetCorriente(fuerza, AnguloBinario(p.cy - punto[1], p.cx - punto[0]));
    }
}

// Gives each water polygon that has no current the speed and direction of the nearest line,
// measured from the polygon's centre. Currents already set are kept, so those set by
// SetCorrienteDesdePunto survive only if that call comes first.
void Escenario::SetCorrientesLineas(const NodoMsb* nodo) {
    Sector* s = g_Mundo ? g_Mundo->FindSector(nombre.c_str()) : nullptr;
    if (!s || !nodo) return;
    struct Linea {
        float p0[2], p1[2], vel;
    };
    std::vector<Linea> lineas;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) continue;
        // Zeroed so that a line lacking P0 or P1 has that end at the origin.
        Linea l{};
        // Points of two or three numbers; only x and y are used.
        auto Punto = [](const NodoMsb* q, float* p) {
            float z = 0;
            if (q && q->GetNumElementos() == 2)
                q->GetPunto(p[0], p[1]);
            else if (q)
                q->GetVector3(p[0], p[1], z);
        };
        Punto(e->FindTag("P0"), l.p0);
        Punto(e->FindTag("P1"), l.p1);
        l.vel = e->GetFloatTag("VEL", 0);
        lineas.push_back(l);
    }
    if (lineas.empty()) return;
    int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
    for (int32_t i = 0; i < n; i++) {
        PoligonoSuelo& p = *s->GetPoligonoGlobal(uint32_t(i));
        if (p.corriente != 0 || !EsAgua(p)) continue;
        const Linea* mejor = nullptr;
        float menor = FLT_MAX;
        for (const Linea& l : lineas) {
            float dx = l.p1[0] - l.p0[0], dy = l.p1[1] - l.p0[1];
            float cx = p.cx - l.p0[0], cy = p.cy - l.p0[1];
            // f divided by d2 would be 0 at P0 and 1 at P1; comparing f with d2 avoids that
            // division. With P0 (0,0), P1 (10,0) and a centre at (4,3), f is 40 and d2 100, so the
            // last branch applies: |4 * 0 - 3 * 10| / 10 = 3. A line without length is measured to
            // P0.
            float f = cx * dx + cy * dy, d2 = dx * dx + dy * dy, d;
            if (f < 0 || d2 == 0)
                d = std::hypot(cx, cy);
            else if (f > d2)
                d = std::hypot(p.cx - l.p1[0], p.cy - l.p1[1]);
            else
                d = std::fabs(cx * dy - cy * dx) / std::sqrt(d2);
            if (d < menor) menor = d, mejor = &l;
        }
        if (mejor)
            p.SetCorriente(int32_t(std::clamp(mejor->vel, -1e6f, 1e6f)),
                           AnguloBinario(mejor->p1[1] - mejor->p0[1], mejor->p1[0] - mejor->p0[0]));
    }
}
