// The thrown smoke pot.
#include "Juego/Comportamientos/ComporBoteHumo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Runs a thrown pot as a state machine that slides or falls from its launch point, lays
// vision-blocking volumes along its path and emits smoke puffs. Mensaje only stores the launch
// data; the next active Update sees the flag, and from then on each tick advances one state. The
// step methods move pos and poligono together and create or stretch volumes, after which Update
// turns the distance covered into puffs and copies the result to the entity. The volumes belong to
// this object while the world holds pointers to them, so they have to be withdrawn from the world
// before they are freed.
constexpr uint32_t kTipoBoteHumo = 111;
constexpr uint32_t kColocadoDirecto = 0x4000;
constexpr int32_t kNivelMoviendo = 7;
constexpr int32_t kNivelHumeando = 6;

// Where a sliding pot may go: walkable, not blocked, and not water, deep water or its kin.
bool FiltroPoligonoHumo(const PoligonoSuelo* p) {
    return p && p->IsTransitable() && !(p->flags & PoligonoSuelo::kBloqueado) && p->tipoSuelo != 2 &&
           p->tipoSuelo != 3 && p->tipoSuelo != 4;
}

float DistanciaXY(const float a[3], const float b[3]) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

Sector* SectorDe(PoligonoSuelo* p) { return p ? p->GetSector() : nullptr; }

} // namespace

ComporBoteHumo::~ComporBoteHumo() {
    // Has to come before the members are destroyed, because the world still points into the
    // volumes this object owns.
    BorraVolumenes();
    DestroyBase();
}

int32_t ComporBoteHumo::NumPasos() {
    // Counts the shrinkings that bring a direction of length 1 down to kDireccionMinima, by
    // solving kEncogimiento^n = kDireccionMinima. The cast drops the fraction and the 1 rounds up:
    // with 0.9 and 0.1, for example, the quotient is 21.85 and the result 22.
    return int32_t(std::fabs(std::log(double(kDireccionMinima)) / std::log(double(kEncogimiento)))) + 1;
}

void ComporBoteHumo::BorraVolumenes() {
    for (auto& v : volumenes)
        if (g_Mundo) g_Mundo->QuitaVolumenEspecial(&v->volumen);
    volumenes.clear();
}

void ComporBoteHumo::Limpia() {
    BorraVolumenes();
    estado = kQuieto;
    ticksMovimiento = ticksHumo = 0;
    direccion[2] = 0;
    distancia = 0;
    poligono = poligonoLanzamiento = nullptr;
    velocidadCaida = kCaidaInicial;
}

void ComporBoteHumo::Libera() {
    BorraVolumenes();
    Compor::Libera();
}

int ComporBoteHumo::Init(NodoMsb* parametros) {
    Limpia();
    return Compor::Init(parametros);
}

int ComporBoteHumo::InitCreado() {
    Limpia();
    if (int r = Compor::Init(nullptr)) return r;
    numPasos = NumPasos();
    const float maxima =
        g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroFloat("DISTANCIA_MAXIMA_BOTEHUMO", 0) : 0;
    // NumPasos is at least 1, so the division is always defined. Without the global parameters
    // both the step and the duration are 0, and the pot stays at its launch point.
    largoPaso = maxima / float(numPasos);
    duracion = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("FRAMES_DURACION_BOTE_HUMO", 0) : 0;
    return 0;
}

int ComporBoteHumo::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipoBoteHumo;
    dueno->datosTipo = nullptr;
    // The entity stays hidden until Entra(kLanzado) shows it.
    dueno->SetVisible(false);
    return 0;
}

void ComporBoteHumo::PostCargaPartida() {
    if (bicho) bicho->tipo = kTipoBoteHumo, bicho->datosTipo = nullptr;
}

void ComporBoteHumo::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != Mundo::kEventoColocado || !parametro) return;
    const auto* c = reinterpret_cast<const Mundo::ColocacionBicho*>(parametro);
    // This flag is what moves Update out of kQuieto. It stays set during the flight, so a state
    // that ends the movement for good has to clear it or the pot would be launched again.
    flags |= kFlagLanzamiento;
    anguloLanzamiento = c->angulo;
    std::memcpy(posLanzamiento, c->pos, sizeof posLanzamiento);
    std::memcpy(pos, c->pos, sizeof pos);
    poligono = poligonoLanzamiento = c->poligono;
}

void ComporBoteHumo::Entra(int32_t nuevo) {
    if (nuevo == kLanzado) {
        if (bicho) bicho->SetVisible(true);
        ticksMovimiento = ticksHumo = 0;
        direccion[2] = 0;
        poligono = poligonoLanzamiento;
        std::memcpy(pos, posLanzamiento, sizeof pos);
        // The angle is a fraction of a turn in 32 bits, 2^32 being the full circle. 0x40000000 is
        // a quarter turn, which gives the direction (0, 1).
        const double rad = double(anguloLanzamiento) * (6.283185307179586 / 4294967296.0);
        direccion[0] = float(std::cos(rad));
        direccion[1] = float(std::sin(rad));
    } else if (nuevo == kDeslizando && estado == kLanzado) {
        CreaVolumen();
    }
    estado = nuevo;
}

void ComporBoteHumo::EncogeDireccion() {
    const float largo =
        std::sqrt(direccion[0] * direccion[0] + direccion[1] * direccion[1] + direccion[2] * direccion[2]);
    // Below the minimum length the direction becomes exactly zero instead of shrinking forever.
    // From then on steps add no horizontal movement, and Update places the puffs at the pot
    // itself.
    const float f = largo > kDireccionMinima ? kEncogimiento : 0.0f;
    for (float& d : direccion) d *= f;
}

void ComporBoteHumo::PasoDesliza() {
    // Sliding, falling and smoking share this counter, so kTicksMovimiento limits their total and
    // not each one. It isn't reset here: kQuieto goes on counting from it up to duracion before
    // the entity is deleted.
    if (++ticksMovimiento > kTicksMovimiento) {
        flags = 0;
        estado = kQuieto;
        return;
    }
    float p[3];
    for (int i = 0; i < 3; i++) p[i] = pos[i] + largoPaso * direccion[i];
    EncogeDireccion();
    Sector* s = SectorDe(poligono);
    if (!s) {
        estado = kHumeando;
        return;
    }
    // The target height follows the ground found under the new position, probing from 25 units
    // above. If no polygon is found, the height stays as it was.
    if (PoligonoSuelo* suelo = s->FindPoligonoZ(p[0], p[1], p[2] + 25.0f)) p[2] = suelo->GetAlturaEn(p[0], p[1]);
    ResultadoSegmento r;
    // A failed test leaves pos and poligono untouched, so the pot smokes from the last place it
    // reached.
    if (!s->TestSegmentoFiltro(pos, p, poligono, 20.0f, 200.0f, FiltroPoligonoHumo, nullptr, &r) || !r.poligono) {
        estado = kHumeando;
        return;
    }
    // The ground's height where the move ends, on the polygon it reaches.
    const float m = r.poligono->GetAlturaEn(r.punto[0], r.punto[1]);
    const float z = pos[2];
    // The drop is tested first, so the 0.05 tolerance only covers level ground and small rises.
    // From z = 10, ground at 9.9 starts a fall, 10.03 counts as level and 10.5 takes the end point
    // of the segment test.
    if (m < z) {
        // The ground drops away: it falls from here.
        pos[0] = r.punto[0], pos[1] = r.punto[1];
        // Must be set before CreaVolumen, which takes the volume's height and sector from
        // poligono. pos[2] keeps the old height, and PasoCae descends from it.
        poligono = r.poligono;
        CreaVolumen();
        estado = kCayendo;
    } else if (std::fabs(m - z) < 0.05f) {
        pos[0] = p[0], pos[1] = p[1], pos[2] = m;
        poligono = r.poligono;
        AlargaVolumen();
    } else {
        std::memcpy(pos, r.punto, sizeof pos);
        poligono = r.poligono;
        AlargaVolumen();
    }
}

void ComporBoteHumo::PasoCae() {
    if (++ticksMovimiento > kTicksMovimiento) {
        flags = 0;
        estado = kQuieto;
        return;
    }
    float p[3];
    for (int i = 0; i < 3; i++) p[i] = pos[i] + largoPaso * direccion[i];
    EncogeDireccion();
    // The speed is applied before it grows, so starting from kCaidaInicial the drops are 1, 2 and
    // 3 times that value, 6 times in total after three ticks.
    p[2] -= velocidadCaida;
    velocidadCaida += kCaidaInicial;
    Sector* s = SectorDe(poligono);
    // The path starts 2 units higher than the pot, clear of the ground it may be touching.
    const float desde[3] = {pos[0], pos[1], pos[2] + 2.0f};
    float punto[3] = {};
    PoligonoSuelo* suelo = nullptr;
    AristaPoligono* arista = nullptr;
    if (!s) {
        velocidadCaida = kCaidaInicial;
        estado = kQuieto;
    } else if (s->TestTrayectoriaDetalle(desde, p, punto, &suelo, &arista)) {
        // A true result is taken as an unobstructed path. The move still needs a polygon under its
        // end; without one the pot keeps its position and goes back to sliding.
        if (PoligonoSuelo* debajo = s->FindPoligonoZ(p[0], p[1], p[2])) {
            poligono = debajo;
            std::memcpy(pos, p, sizeof pos);
        } else {
            velocidadCaida = kCaidaInicial;
            estado = kDeslizando;
            CreaVolumen();
        }
    } else if (arista) {
        // Against a wall: it keeps falling straight down.
        std::memcpy(pos, punto, sizeof pos);
        if (arista->poligono) poligono = arista->poligono;
        direccion[0] = direccion[1] = 0;
    } else if (suelo) {
        std::memcpy(pos, punto, sizeof pos);
        poligono = suelo;
        velocidadCaida = kCaidaInicial;
        CreaVolumen();
        estado = kDeslizando;
    } else {
        velocidadCaida = kCaidaInicial;
        estado = kQuieto;
    }
    // A falling pot leaves a volume on every tick.
    CreaVolumen();
}

void ComporBoteHumo::CreaVolumen() {
    // At the limit no further volumes are added, but the pot goes on moving.
    if (!poligono || volumenes.size() >= size_t(kMaxVolumenes)) return;
    // Each volume has its own allocation, so the pointer given to the world stays valid when the
    // vector grows.
    auto v = std::unique_ptr<VolumenHumo>(new (std::nothrow) VolumenHumo);
    if (!v) return;
    const float l = kLadoVolumen;
    const Vertice2D cuadro[4] = {{-l, -l}, {l, -l}, {l, l}, {-l, l}};
    if (v->volumen.forma.SetContorno(kAlturaVolumen, 4, cuadro)) return;
    v->volumen.pos[0] = pos[0], v->volumen.pos[1] = pos[1];
    v->volumen.pos[2] = poligono->GetAlturaEn(pos[0], pos[1]);
    // Turning the square to the launch angle puts its local x axis along the throw, which is what
    // lets AlargaVolumen stretch it by changing x alone.
    v->volumen.angulo = anguloLanzamiento;
    v->volumen.flags = VolumenEspecial::kBloqueaVision;
    const Sector* s = poligono->GetSector();
    v->volumen.sector = s ? s->GetIndice() : -1;
    v->poligono = poligono;
    if (g_Mundo) g_Mundo->AddVolumenEspecial(&v->volumen);
    volumenes.push_back(std::move(v));
}

void ComporBoteHumo::AlargaVolumen() {
    if (volumenes.empty()) return;
    const float largo =
        std::sqrt(direccion[0] * direccion[0] + direccion[1] * direccion[1] + direccion[2] * direccion[2]);
    const float d = largoPaso * largo;
    Poligono& forma = volumenes.back()->volumen.forma;
    if (forma.contorno.GetNumVertices() < 3) return;
    // Vertices 1 and 2 are the front side of the square built in CreaVolumen. Moving them by d
    // lengthens it forward while the rear side stays in place: with d = 3 the front goes from l to
    // l + 3.
    for (int32_t i = 1; i <= 2; i++) {
        Vertice2D v = forma.contorno.GetVertices()[i];
        v.x += d;
        forma.SetVertice(i, v);
    }
    forma.contornoSucio = 1;
}

void ComporBoteHumo::LanzaPuffs(const float punto[3], int32_t nivel) {
    if (!g_Mundo || !bicho) return;
    const float arriba[3] = {0, 0, 1};
    const float bajo[3] = {punto[0], punto[1], punto[2] - 2.0f};
    struct Puff {
        const float* punto;
        int32_t nivel;
        bool segundo;
        int32_t cuenta;
    };
    // A moving pot (level 7) emits its pair at levels 5 and 8, a smoking one (level 6) at 4 and 7.
    const Puff puffs[2] = {{punto, nivel - 2, false, duracion - 50}, {bajo, nivel + 1, true, duracion - 55}};
    for (const Puff& p : puffs) {
        AnimadorEscenario* a = RegistroChuminadas::Create("HUMO_BOTE");
        auto* humo = dynamic_cast<HUMO_BOTE*>(a);
        const float en[3] = {p.punto[0], p.punto[1], p.punto[2]};
        // The world receives the puff only if Lanza returns 0; otherwise it is destroyed here.
        if (humo && humo->Lanza(bicho->escenario, en, uint32_t(p.nivel), 0, p.segundo, 2 * duracion / 5, p.cuenta,
                                arriba, p.segundo) == 0)
            g_Mundo->AddChuminada(humo);
        else
            RegistroChuminadas::Destruye(a);
    }
}

void ComporBoteHumo::Update() {
    if (!activo || !bicho) return;
    float p0[3];
    std::memcpy(p0, pos, sizeof p0);
    // Zero means that the state emits no smoke, and it also skips the representation update below.
    int32_t nivel = 0;
    switch (estado) {
        case kQuieto:
            if (flags & kFlagLanzamiento) {
                Entra(kLanzado);
            } else if (++ticksMovimiento > duracion) {
                bicho->SetVisible(false);
                if (g_Mundo) g_Mundo->AddBichoABorrar(bicho);
            }
            break;
        case kLanzado:
            Entra(kDeslizando);
            distancia = DistanciaXY(p0, pos);
            nivel = kNivelMoviendo;
            break;
        case kDeslizando:
            PasoDesliza();
            distancia += DistanciaXY(p0, pos);
            nivel = kNivelMoviendo;
            break;
        case kCayendo:
            PasoCae();
            distancia += DistanciaXY(p0, pos);
            nivel = kNivelMoviendo;
            break;
        case kHumeando:
            if (++ticksMovimiento > kTicksMovimiento) {
                flags = 0;
                estado = kQuieto;
            }
            // The pot no longer moves here, so a fixed advance stands in for distance and keeps
            // the puffs coming.
            distancia += kAvanceHumeando;
            nivel = kNivelHumeando;
            break;
        default: break;
    }
    if (nivel) {
        const float largo = std::hypot(std::hypot(direccion[0], direccion[1]), direccion[2]);
        // What is left over carries into the next tick. If kDistanciaPuff were 10, a distance of
        // 25 would give puffs at 25 and 15 and leave 5.
        while (distancia > kDistanciaPuff) {
            // Without a direction left the puffs rise where the pot lies.
            float punto[3];
            for (int i = 0; i < 3; i++) punto[i] = largo > 0 ? p0[i] + distancia * direccion[i] / largo : pos[i];
            distancia -= kDistanciaPuff;
            LanzaPuffs(punto, nivel);
        }
    }
    std::memcpy(bicho->pos, pos, sizeof pos);
    bicho->poligono = poligono;
    bicho->flagsEstado |= kColocadoDirecto;
    // Runs in every state and restarts at launch. When it passes duracion all the volumes go at
    // once, whatever the pot is doing.
    if (++ticksHumo > duracion) {
        ticksHumo = 0;
        BorraVolumenes();
    }
    if (nivel) {
        representacion.SetPosFlags(bicho->pos, &bicho->angulo);
        representacion.Update();
    }
}

int ComporBoteHumo::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    auto falla = [&] {
        BorraVolumenes();
        Compor::Libera();
        return 1;
    };
    if (representacion.Serializa(grabar, s)) return falla();
    // The order of these calls is the save format, shared by reading and writing.
    for (int32_t* v : {&estado, &ticksMovimiento, &ticksHumo, &duracion}) s->SerializaInt32(grabar, *v);
    for (float& v : direccion) s->SerializaFloat(grabar, v);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, numPasos);
    for (float* v : {&largoPaso, &distancia, &velocidadCaida}) s->SerializaFloat(grabar, *v);
    s->SerializaInt32(grabar, flags);
    s->SerializaUint32(grabar, anguloLanzamiento);
    for (float& v : posLanzamiento) s->SerializaFloat(grabar, v);
    if (s->HayError() || estado < kQuieto || estado > kHumeando) return falla();
    for (const float* v : {direccion, pos, posLanzamiento})
        for (int i = 0; i < 3; i++)
            if (!std::isfinite(v[i])) return falla();
    // An infinite distancia would never fall below kDistanciaPuff, and the puff loop in Update
    // would not end.
    if (!std::isfinite(largoPaso) || !std::isfinite(distancia) || !std::isfinite(velocidadCaida)) return falla();
    if (SerializaRefSector(grabar, poligonoLanzamiento, s) || SerializaRefSector(grabar, poligono, s)) return falla();
    int32_t n = int32_t(volumenes.size());
    if (!SerializaCuenta(grabar, s, n, 4, kMaxVolumenes)) return falla();
    for (int32_t i = 0; i < n; i++) {
        if (!grabar) {
            auto v = std::unique_ptr<VolumenHumo>(new (std::nothrow) VolumenHumo);
            if (!v) return falla();
            // Stored before it is filled, so that falla also releases a volume that was only
            // partly read.
            volumenes.push_back(std::move(v));
        }
        VolumenHumo& v = *volumenes[size_t(i)];
        s->SerializaUint32(grabar, v.volumen.flags);
        for (float& f : v.volumen.pos) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, v.volumen.angulo);
        s->SerializaInt32(grabar, v.volumen.sector);
        if (s->HayError() || SerializaRefSector(grabar, v.poligono, s) || v.volumen.forma.Serializa(grabar, s) ||
            s->HayError() || !std::isfinite(v.volumen.pos[0]) || !std::isfinite(v.volumen.pos[1]) ||
            !std::isfinite(v.volumen.pos[2]))
            return falla();
        // Registered only once its fields have been read and its position checked.
        if (!grabar && g_Mundo) g_Mundo->AddVolumenEspecial(&v.volumen);
    }
    return 0;
}
