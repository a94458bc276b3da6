// What stands in a pedestrian's way: the blocking test at a step point against the occupants of
// its floor polygon, the free fraction of a move against the world's bodies, and the reaction to
// the bodies pushing it.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The entity's place in the world's entity list: the earlier an entity was added, the lower.
// An entity outside the list comes after every listed one.
int32_t NumeroBicho(const Bicho* b) { return g_Mundo ? g_Mundo->NumeroBicho(b) : INT32_MAX; }

// Round the cells a move's bodies can stand in, one cell more for how far a body may have gone
// since the grids were refilled at the tick's start.
constexpr float kHolguraRejilla = 64.0f;

// The volume standing on base reaches the range [z, z + altura].
bool SolapaAltura(float base, const VolColision* v, float z, float altura) {
    return base + v->altura >= z && base <= z + altura;
}

} // namespace

bool MotorPeaton::ColisionaBichoEn(const PasoMotor& paso, Bicho* e, const float* pos, uint32_t angulo) {
    if (!dueno || !e || !pos || !e->volumen || !dueno->volumen) return false;
    Sector* s = andar::SectorDueno(dueno);
    if (!s || s != andar::SectorDueno(e)) return false;
    if (!(NumeroBicho(e) < NumeroBicho(dueno))) return false;
    const float p[2] = {paso.pos[0], paso.pos[1]};
    if (!VolColision::ContienePunto(p, e->volumen, pos, angulo)) return false;
    return SolapaAltura(pos[2], e->volumen, paso.pos[2], dueno->volumen->altura);
}

bool MotorPeaton::ColisionaBicho(const PasoMotor& paso, Bicho* e) {
    return e && ColisionaBichoEn(paso, e, e->pos, e->angulo);
}

bool MotorPeaton::HayObstaculoEn(const PasoMotor& paso) {
    if (!dueno || actividad == 16 || actividad == 17 || !dueno->volumen || !paso.poligono) return false;
    const PoligonoSuelo* pol = paso.poligono;
    if (!(pol->flags & PoligonoSuelo::kConOcupantes)) return false;
    const int32_t indiceSector = pol->GetSector() ? pol->GetSector()->GetIndice() : -1;
    const float p[2] = {paso.pos[0], paso.pos[1]};
    for (const Ocupante& o : pol->ocupantes) {
        if (Bicho* e = o.GetBicho()) {
            // What is held or carried inside something stands in no one's way, nor a load the owner tows.
            if (e == dueno || e == dueno->portador || e->contenedor || e->remolcador == dueno) continue;
            if (ColisionaBicho(paso, e)) {
                bichosMov[0] = e;
                return true;
            }
            continue;
        }
        VolColision* v = o.GetVolumen();
        if (!v || !v->IsValido() || o.GetIndiceSector() != indiceSector) continue;
        float pos[3];
        o.GetPosicion(pos);
        if (VolColision::ContienePunto(p, v, pos, o.GetAngulo()) &&
            SolapaAltura(pos[2], v, paso.pos[2], dueno->volumen->altura))
            return true;
    }
    return false;
}

bool MotorPeaton::GiroEnSitio() {
    CalculaGiro();
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    return PasoAdmisible();
}

bool MotorPeaton::PasoAdmisible() {
    bichosMov[0] = nullptr;
    return PasoValido(pasoMov) && !HayObstaculoEn(pasoMov);
}

float MotorPeaton::FraccionLibre(const float* v) const { return FraccionLibreDesde(puntoDestino, v); }

float MotorPeaton::FraccionLibreDesde(const float* origen, const float* v) const {
    return FraccionLibreEn(origen, v, true);
}

float MotorPeaton::FraccionLibreMundo(const float* origen, const float* v) const {
    return FraccionLibreEn(origen, v, false);
}

float MotorPeaton::FraccionLibreEn(const float* origen, const float* v, bool rejilla) const {
    if (!dueno || !origen || !v || !g_Mundo) return 1.0f;
    Sector* s = andar::SectorDueno(dueno);
    const float alto = dueno->volumen ? dueno->volumen->altura : 0.0f;
    const float z = origen[2];
    float mejor = 1.0f;
    // False when the whole move lies inside the volume.
    auto corta = [&](VolColision* vol, const float* pos, uint32_t angulo) {
        if (!SolapaAltura(pos[2], vol, z, alto)) return true;
        // A crossing not reported keeps -1; a move that starts inside a circle meets it where it
        // leaves.
        float t[2] = {-1, -1};
        const int32_t cortes = VolColision::IntersectaRayo(origen, v, vol, pos, angulo, t);
        if (cortes >= 3) return false;
        if (cortes > 0)
            for (float ti : t)
                if (ti >= 0 && ti <= 1 && ti < mejor) mejor = ti;
        return true;
    };
    auto cortaBicho = [&](Bicho* e) {
        return !e || e == dueno || !e->volumen || andar::SectorDueno(e) != s || corta(e->volumen, e->pos, e->angulo);
    };
    // The smallest crossing does not depend on the order the bodies are met in, so the grid's
    // cells give what the world's list gives as long as they hold every body the move can reach.
    const RejillaBichos* r = rejilla && s && g_Mundo->RejillasAlDia() ? &s->rejillasBichos[1] : nullptr;
    const float alcance = r ? r->GetAlcanceMax() + kHolguraRejilla : 0.0f;
    const float fin[2] = {origen[0] + v[0], origen[1] + v[1]};
    if (r && r->IsConstruida() && std::isfinite(alcance) && std::isfinite(fin[0]) && std::isfinite(fin[1]) &&
        std::isfinite(origen[0]) && std::isfinite(origen[1])) {
        const uint64_t sello = g_Mundo->GetSelloRejillas();
        int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
        r->GetCeldaAcotada(std::fmin(origen[0], fin[0]) - alcance, std::fmin(origen[1], fin[1]) - alcance, c0, f0);
        r->GetCeldaAcotada(std::fmax(origen[0], fin[0]) + alcance, std::fmax(origen[1], fin[1]) + alcance, c1, f1);
        bool libre = true;
        for (int32_t fila = f0; fila <= f1 && libre; fila++)
            for (int32_t col = c0; col <= c1 && libre; col++)
                if (const CeldaBichos* c = r->GetCeldaEn(col, fila))
                    r->RecorreBichos(*c, [&](Bicho* e) {
                        // Listed by the grid but no longer by the world: not a body of the world.
                        if (libre && e->selloRejilla == sello) libre = cortaBicho(e);
                    });
        for (Bicho* e : g_Mundo->GetFueraDeRejillas())
            if (libre) libre = cortaBicho(e);
        if (!libre) return 0.0f;
    } else {
        ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
        for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n))
            if (!cortaBicho(ListaEnlazada<Bicho*>::GetElemento(n))) return 0.0f;
    }
    // And the world's volumes built as fixed wall segments (a sector door's leaves).
    const int32_t indice = s ? s->GetIndice() : -1;
    for (IteradorLista<VolumenEspecial*> it(g_Mundo->volumenesEspeciales); !it.IsFin(); it.Next()) {
        VolumenEspecial* w = it.Get();
        if (!w || !(w->flags & VolumenEspecial::kEnEventos) || w->sector != indice) continue;
        if (!corta(&w->forma, w->pos, w->angulo)) return 0.0f;
    }
    return mejor;
}

uint32_t MotorPeaton::DireccionNombre(const char* nombre) {
    const int64_t n = nombre ? int64_t(std::strlen(nombre)) : 0;
    const int64_t c = n > 0 ? int64_t(static_cast<unsigned char>(nombre[0])) : 0;
    return GradosAAnguloMotor(double((n * c * 13) % 360));
}

bool MotorPeaton::ApartaPorNombre() {
    Sector* s = andar::SectorDueno(dueno);
    if (!s) return false;
    const double a =
        double(DireccionNombre(dueno->GetNombreToken())) / kBinarioPorGrado * (3.14159265358979323846 / 180);
    float p[3] = {dueno->pos[0] + float(std::cos(a)), dueno->pos[1] + float(std::sin(a)), dueno->pos[2]};
    PoligonoSuelo* pol = s->FindPoligonoDesde(dueno->pos, p, dueno->poligono);
    if (!pol) return false;
    p[2] = pol->GetAlturaEn(p[0], p[1]);
    SetPosicionBicho(p, pol);
    return true;
}

namespace {

constexpr int32_t kEventoDerribo = 5;
constexpr int32_t kPlantillaContacto = 9;
// A pusher faster than this knocks the owner over once the overlap is deep enough.
constexpr float kVelocidadDerribo = 4.0f;
constexpr float kSeparacionDerribo2 = 20.25f;
// A pusher with the push byte knocks over already above this speed.
constexpr float kVelocidadDerriboFlag = 1.6f;
constexpr float kMargenSeparacion = 0.1f;
constexpr int32_t kFlagSinDerribo = 0x4;

} // namespace

bool MotorPeaton::ReaccionEmpuje() {
    numEmpujes = 0;
    empujeAcumulado[0] = empujeAcumulado[1] = 0;
    if (!dueno || !dueno->volumen) return false;
    const float p[2] = {dueno->pos[0], dueno->pos[1]};
    const float radio = dueno->volumen->GetRadio();
    const int32_t propio = NumeroBicho(dueno);
    bool derribo = false;
    for (Bicho* e : contactosB) {
        if (!e || e == dueno || !e->motor || !e->volumen || !(NumeroBicho(e) < propio)) continue;
        float sep[2] = {0, 0};
        VolColision::VectorSeparacion(sep, p, radio, e->volumen, e->pos, e->angulo, kMargenSeparacion);
        const float s2 = sep[0] * sep[0] + sep[1] * sep[1];
        // Only a separation that takes the owner away from the body pushes.
        const float lejos = sep[0] * (p[0] - e->pos[0]) + sep[1] * (p[1] - e->pos[1]);
        if (!(s2 > 0) || !(lejos > 0)) continue;
        Motor* suyo = e->motor;
        const float vel = suyo->GetVelocidadMax();
        const bool tumba = (s2 >= kSeparacionDerribo2 && vel > kVelocidadDerribo) || e == bichosMov[1] ||
                           (suyo->derribaAlEmpujar && vel > kVelocidadDerriboFlag);
        if (tumba && !desactivado) {
            derribo = true;
            dueno->angulo = RumboDe(sep[0], sep[1]);
            PlantillaOrden plantilla;
            plantilla.Set(kPlantillaContacto);
            MensajeImpacto m;
            m.tirador = e;
            m.plantilla = &plantilla;
            for (int i = 0; i < 3; i++) m.pos[i] = e->pos[i];
            m.poligono = e->poligono;
            dueno->NotifyEvento(kEventoDerribo, reinterpret_cast<intptr_t>(&m));
            if (e->habitaculo) e->habitaculo->AvisaOcupantes(dueno);
            bichosMov[1] = e;
        }
        empujeAcumulado[0] += sep[0];
        empujeAcumulado[1] += sep[1];
        numEmpujes++;
    }
    // Thrown or caught by an explosion, any push knocks over; otherwise each blast circle that
    // reached the owner's own volume this tick pushes him out of it and knocks him over.
    if (estadoPeaton == 6 || estadoPeaton == 7) {
        if (numEmpujes > 0) derribo = true;
    } else {
        for (const ImpactoMotor& i : impactos) {
            if (i.tipo != 0) continue; // it reached the attached volume, not the owner
            const float d[2] = {p[0] - i.pos[0], p[1] - i.pos[1]};
            const float dist = std::sqrt(d[0] * d[0] + d[1] * d[1]);
            float sep[2];
            if (dist < kMargenSeparacion) {
                const double a = double(DireccionNombre(dueno->GetNombreToken())) / kBinarioPorGrado *
                                 (3.14159265358979323846 / 180);
                sep[0] = float(std::cos(a)) * (i.radio + kMargenSeparacion);
                sep[1] = float(std::sin(a)) * (i.radio + kMargenSeparacion);
            } else {
                const float k = (i.radio + kMargenSeparacion + radio - dist) / dist;
                sep[0] = d[0] * k, sep[1] = d[1] * k;
            }
            dueno->angulo = RumboDe(sep[0], sep[1]);
            empujeAcumulado[0] += sep[0];
            empujeAcumulado[1] += sep[1];
            numEmpujes++;
            derribo = true;
        }
    }
    if (numEmpujes > 0) {
        empujeAcumulado[0] /= float(numEmpujes);
        empujeAcumulado[1] /= float(numEmpujes);
    }
    const bool hay = numEmpujes > 0;
    if (!derribo || desactivado || (dueno->bando == BANDO_ALIADO && GetEstadoPartida().invulnerable) ||
        (flags & kFlagSinDerribo))
        return hay;
    if (!explosionRecibida) {
        EntraExplosion();
        return hay;
    }
    // Caught with an explosion pending: thrown by it.
    if (dueno->animador) dueno->animador->QuitaAnimHerido();
    animCaida = GetIdAnimPeaton(ANP_EXPLOSION_0);
    framesAnim = dueno->GetFramesAnimacion(animCaida) + 1;
    if (!desactivado) peticionAnim.SetAnim(animCaida);
    SetEstado(6);
    desactivado = 1;
    flags |= kDesactivado;
    listo = 0;
    return hay;
}
