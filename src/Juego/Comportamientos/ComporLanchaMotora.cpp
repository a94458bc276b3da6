// The motor boat behaviour.
#include "Juego/Comportamientos/ComporLanchaMotora.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using GEL = GestorEstadosVehiculo;

constexpr uint32_t kListasHundidoLancha = 5;
constexpr uint32_t kFlagFueraJuegoLancha = 0x1;
constexpr uint32_t kSesentaGradosLancha = 715827882u;
constexpr double kGradosABinarioLancha = 11930464.711111112;
constexpr double kPiLancha = 3.14159265358979323846;

int32_t EstadoModoLancha(int32_t modo) {
    return modo == 1 ? GEL::ST_MOVIENDOSE_RAPIDO : modo == 2 ? GEL::ST_MOVIENDOSE_SUPER_RAPIDO : GEL::ST_MOVIENDOSE;
}

bool EsEstadoMotorLancha(int32_t e) { return e >= GEL::ST_INACTIVO && e <= GEL::ST_PINCHADO; }

// The kind-specific record as saved: sub-kind, two flags, 24 bytes led by the position, a name
// presence byte (and a 32-byte name this record does not keep), a last byte.
int SerializaDatosLancha(int grabar, DatosEspecificos& d, StreamGrabacion* s) {
    s->SerializaInt32(grabar, d.palabras[0]);
    s->SerializaUint8(grabar, d.flagA);
    s->SerializaUint8(grabar, d.flagB);
    for (float& f : d.posicion) s->SerializaFloat(grabar, f);
    uint8_t relleno[12] = {};
    s->Serializa(grabar, relleno, sizeof relleno);
    uint8_t hayNombre = 0;
    s->SerializaUint8(grabar, hayNombre);
    if (!s->HayError() && hayNombre > 1) s->MarcaError("boat record name presence out of range");
    if (!grabar && hayNombre == 1) {
        char nombre[32];
        s->Serializa(grabar, nombre, sizeof nombre);
    }
    s->SerializaUint8(grabar, d.flag);
    return s->HayError() ? 1 : 0;
}

bool PresenciaLancha(int grabar, bool hay, uint32_t& palabra, StreamGrabacion* s) {
    if (grabar) palabra = hay ? 1 : 0;
    s->SerializaUint32(grabar, palabra);
    if (s->HayError()) return false;
    if (palabra > 1) {
        s->MarcaError("boat part presence out of range");
        return false;
    }
    return true;
}

// A list of (x y z) vectors; false when it is missing, too long or holds anything else.
bool LeeListaLancha(const NodoMsb* p, const char* tag, std::vector<float>& puntos) {
    puntos.clear();
    const NodoMsb* lista = p->FindTag(tag);
    if (!lista) return false;
    const int32_t n = lista->GetNumElementos();
    if (n <= 0 || uint32_t(n) > ComporLanchaMotora::kMaxPuntosEstela) return false;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e || e->GetNumElementos() != 3) return false;
        float x = 0, y = 0, z = 0;
        e->GetVector3(x, y, z);
        puntos.insert(puntos.end(), {x, y, z});
    }
    return true;
}

// One side's wake: the forward points then the backward ones, or none unless both lists are there
// with the same number of points.
void LeeLadoLancha(const NodoMsb* p, const char* avanzar, const char* retroceder, std::vector<float>& puntos) {
    std::vector<float> atras;
    if (!LeeListaLancha(p, avanzar, puntos) || !LeeListaLancha(p, retroceder, atras) || atras.size() != puntos.size()) {
        puntos.clear();
        return;
    }
    puntos.insert(puntos.end(), atras.begin(), atras.end());
}

} // namespace

ComporLanchaMotora::~ComporLanchaMotora() {
    SueltaTipo();
    ComporLanchaMotora::Libera();
    DestroyBase();
}

void ComporLanchaMotora::LiberaPartes() {
    if (estados.cargado) estados.ReleaseB();
    receptor.reset();
    if (anim) anim->Release();
    anim.reset();
    if (pasajeros) pasajeros->Release();
    pasajeros.reset();
    puntosIzq.clear();
    puntosDer.clear();
    estela.reset();
}

void ComporLanchaMotora::Libera() {
    LiberaPartes();
    operativo = 0;
    Compor::Libera();
}

void ComporLanchaMotora::Limpia() {
    LiberaPartes();
    estados.Reset();
    normal = rapida = superRapida = 0;
    giro = 0;
    manual = 0;
    modoVelocidad = tipoReceptor = 0;
    haciaAtras = 0;
    std::memset(ultimaPos, 0, sizeof ultimaPos);
    ultimoAngulo = 0;
    cuentaPeticion = ticksPeticion = 0;
    peticion = bajaAMoviendose = operativo = hundiendose = 0;
    estadoRecordado = 0;
    atrasRecordado = railes = 0;
    datos = DatosEspecificos();
    comienzaArrancado = cuentaReposoActiva = 0;
    cuentaReposo = 0;
    enReposo = estropeado = 0;
    estelaAtras = 0;
    palabraLibre = 0;
}

int ComporLanchaMotora::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    datos.SetTipo(kSubtipo);
    if (!p) {
        Libera();
        return 1;
    }
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    railes = p->GetIntTag("RAILES", 0) != 0 ? 1 : 0;
    comienzaArrancado = p->GetBoolTag("COMIENZAARRANCADO", false) ? 1 : 0;
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    LeeLadoLancha(p, "POSICIONES_PARTICULAS_L_AVANZAR", "POSICIONES_PARTICULAS_L_RETROCEDER", puntosIzq);
    LeeLadoLancha(p, "POSICIONES_PARTICULAS_R_AVANZAR", "POSICIONES_PARTICULAS_R_RETROCEDER", puntosDer);
    const char* error = nullptr;
    const NodoMsb* vel = p->FindTag("VEL");
    if (!vel) {
        error = "VEL";
    } else {
        normal = vel->GetFloatTag("NORMAL", 0.0f);
        rapida = vel->GetFloatTag("RAPIDA", 0.0f);
        superRapida = vel->GetFloatTag("SUPER_RAPIDA", 0.0f);
        giro = uint32_t(int64_t(double(vel->GetFloatTag("GIRO", 0.0f)) * kGradosABinarioLancha));
        char texto[101] = {};
        p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", texto, sizeof texto, "");
        receptor = CreaReceptorImpactos(texto);
        if (!receptor || receptor->Init(p->FindTag("RECEPTOR_IMPACTOS")) != 0)
            error = "RECEPTOR_IMPACTOS";
        else
            tipoReceptor = receptor->modelo;
    }
    if (!error && estados.Init(p->FindTag("GESTOR_ESTADOS")) != 0) error = "GESTOR_ESTADOS";
    if (!error) {
        anim = std::make_unique<GestorAnimVehiculo>();
        if (anim->Init(p->FindTag("GESTOR_ANIMACIONES")) != 0) error = "GESTOR_ANIMACIONES";
    }
    if (!error) {
        pasajeros = std::make_unique<GestorPasajeros>();
        if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) error = "GESTOR_PASAJEROS";
    }
    if (error) {
        std::fprintf(stderr, "ComporLanchaMotora: falta o no vale %s\n", error);
        Libera();
        return 1;
    }
    operativo = 1;
    return 0;
}

int ComporLanchaMotora::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = TPB_VEHICULO;
    dueno->datosTipo = &datos;
    dueno->tipoTraza = 2;
    dueno->valorTraza = 1;
    datos.SetPropietario(dueno);
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (anim && anim->SetBicho(dueno, &estados) != 0) return 1;
    estados.SetBicho(dueno);
    if (pasajeros && pasajeros->SetVehiculoConFisica(dueno, anim.get(), &estados) != 0) return 1;
    return 0;
}

void ComporLanchaMotora::SueltaTipo() {
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
}

void ComporLanchaMotora::QuitaBicho() {
    if (bicho) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
    if (receptor) receptor->ClearValor();
    if (anim) anim->ClearBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
    estados.ClearBicho();
}

void ComporLanchaMotora::PostInit() {
    if (comienzaArrancado) estados.CambiaEstado(GEL::ST_ARRANCANDO);
    if (anim) anim->GuardaPosicion();
}

OcupanteHabitaculo* ComporLanchaMotora::Conductor() const {
    return bicho && bicho->habitaculo ? bicho->habitaculo->GetConductor() : nullptr;
}

void ComporLanchaMotora::ConductorAnima(OcupanteHabitaculo* c, bool atras) {
    if (!c || !c->bicho || !c->plaza || !c->plaza->pintada || !bicho->habitaculo) return;
    const Habitaculo* h = bicho->habitaculo;
    c->bicho->SetAnimacion(atras ? h->animAtras : h->animDelante, -1.0f, 1.0f);
}

bool ComporLanchaMotora::Moviendose() const {
    const int32_t e = estados.GetEstado();
    return e >= GEL::ST_MOVIENDOSE && e <= GEL::ST_MOVIENDOSE_SUPER_RAPIDO;
}

void ComporLanchaMotora::IrA(const int32_t* registro) {
    if (!registro || !pasajeros->IsVacio() || estados.GetEstado() == GEL::ST_APAGANDO) return;
    modoVelocidad = registro[4];
    // A mode outside the three counts as normal.
    if (modoVelocidad < 0 || modoVelocidad > 2) modoVelocidad = 0;
    const float velocidades[3] = {normal, rapida, superRapida};
    if (bicho->motor) {
        float destino[3];
        std::memcpy(destino, registro, sizeof destino);
        bicho->motor->SetDestinoVehiculo(destino, velocidades[modoVelocidad], modoVelocidad == 0 ? 0 : 1);
    }
    estados.CambiaEstado(modoVelocidad == 0 ? GEL::ST_MOVIENDOSE : GEL::ST_MOVIENDOSE_RAPIDO);
}

void ComporLanchaMotora::Para() {
    if (bicho->motor) bicho->motor->Stop();
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEL::ST_RALENTI);
        ConductorAnima(c, false);
    }
    haciaAtras = 0;
}

void ComporLanchaMotora::Teclas(const uint8_t* t) {
    if (!t) return;
    int32_t bits = (t[0] ? 4 : 0) | (t[1] ? 8 : 0) | (t[2] ? 1 : 0) | (t[3] ? 2 : 0);
    if (!bits || !pasajeros->IsVacio() || estados.GetEstado() == GEL::ST_APAGANDO) return;
    modoVelocidad = t[5] ? 1 : t[6] ? 2 : 0;
    const int32_t dir = bits & 3;
    if (dir == 1 || dir == 2) {
        // The first moving tick then plays the driving animation of the new direction.
        if (!Moviendose()) haciaAtras = dir == 1 ? 1 : 0;
        if (!peticion) {
            const int32_t e = estados.GetEstado();
            cuentaPeticion = ticksPeticion;
            if (!t[5] && e == GEL::ST_MOVIENDOSE_RAPIDO) {
                peticion = 1;
                bajaAMoviendose = 1;
            } else if (!t[6] && e == GEL::ST_MOVIENDOSE_SUPER_RAPIDO) {
                peticion = 1;
                bajaAMoviendose = 0;
            } else {
                estados.CambiaEstado(EstadoModoLancha(modoVelocidad));
            }
        }
    }
    if (modoVelocidad == 1) bits |= 0x40;
    if (modoVelocidad == 2) bits |= 0x80;
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(bits);
}

void ComporLanchaMotora::Ruta(int32_t codigo) {
    OcupanteHabitaculo* c = Conductor();
    switch (codigo) {
        case 0: estados.CambiaEstado(GEL::ST_MOVIENDOSE); break;
        case 1: estados.CambiaEstado(GEL::ST_MOVIENDOSE_RAPIDO); break;
        case 3:
            estados.CambiaEstado(GEL::ST_RALENTI);
            ConductorAnima(c, false);
            break;
        case 4:
            estadoRecordado = estados.GetEstado();
            atrasRecordado = bicho->motor && bicho->motor->GetVelocidadMax() < 0 ? 1 : 0;
            estados.CambiaEstado(GEL::ST_RALENTI);
            ConductorAnima(c, false);
            break;
        case 5:
            estados.CambiaEstado(estadoRecordado);
            ConductorAnima(c, atrasRecordado != 0);
            break;
        default: break;
    }
}

void ComporLanchaMotora::AnimacionConduccion(OcupanteHabitaculo* c) {
    if (railes) return;
    const bool atras = bicho->motor && bicho->motor->GetVelocidadMax() < 0;
    if (atras == (haciaAtras != 0)) return;
    if (Moviendose()) {
        ConductorAnima(c, atras);
    } else {
        if (!c) return;
        if (atras) ConductorAnima(c, true);
    }
    haciaAtras = atras ? 1 : 0;
}

void ComporLanchaMotora::ChoqueBoya(const Bicho* otro) {
    auto* m = dynamic_cast<MotorLanchaMotora*>(bicho->motor);
    if (!otro || !m || otro->tipo != TPB_BOYA) return;
    if (m->factorVelocidad >= 1.0f) {
        // Head-on or tail-on slows it most; a glancing bump barely.
        const uint32_t desde = RumboDe(bicho->pos[0] - otro->pos[0], bicho->pos[1] - otro->pos[1]);
        const double a = double(int32_t(desde - bicho->angulo)) * kPiLancha / 2147483648.0;
        m->factorVelocidad = float(0.55 * std::fabs(std::cos(a)));
    } else {
        m->factorVelocidad = std::min(1.0f, std::max(0.87f * m->factorVelocidad, 0.32f));
    }
}

void ComporLanchaMotora::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!operativo || !receptor->IsDestruido()) return;
    operativo = 0;
    hundiendose = 1;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= kFlagFueraJuegoLancha;
    if (anim) anim->Destruye();
    if (bicho->motor) bicho->motor->Desactivar();
    bicho->colorPunto = 0;
    estados.CambiaEstado(GEL::ST_INACTIVO);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasHundidoLancha, 1);
    bicho->SetBando(BANDO_NEUTRAL);
}

void ComporLanchaMotora::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    if (evento == EV_BAJA) {
        if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
        return;
    }
    if (!operativo || !pasajeros) return;
    Motor* m = bicho->motor;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_IR_A:
            if (!estropeado) IrA(reinterpret_cast<const int32_t*>(parametro));
            break;
        case EV_PARA:
            if (!estropeado) Para();
            break;
        case EV_CONTROL_DIRECTO:
            manual = 1;
            if (m) m->SetVelocidadVehiculo(giro, normal, rapida, superRapida, 0);
            break;
        case EV_TECLAS:
            if (!estropeado) Teclas(reinterpret_cast<const uint8_t*>(parametro));
            break;
        case EV_FIN_CONTROL:
            manual = 0;
            if (m) m->TestAndClearFlag10();
            break;
        case EV_RUTA:
            if (!estropeado && parametro) Ruta(*reinterpret_cast<const int32_t*>(parametro));
            break;
        case EV_CONDUCTOR: {
            const Bicho* quien = reinterpret_cast<const Bicho*>(parametro);
            if (!bicho->fantasma && quien && bicho->habitaculo && bicho->habitaculo->CanConducir(quien) &&
                estados.GetEstado() == GEL::ST_INACTIVO)
                estados.CambiaEstado(GEL::ST_ARRANCANDO);
            break;
        }
        case EV_SALE_CONDUCTOR: {
            const auto* o = reinterpret_cast<const OcupanteHabitaculo*>(parametro);
            if (o && o->plaza && o->plaza->conduciendo && estados.GetEstado() != GEL::ST_INACTIVO)
                estados.CambiaEstado(GEL::ST_APAGANDO);
            break;
        }
        case EV_REPARADO: estropeado = 0; break;
        case EV_SUBE:
        case EV_SUBE_CANCELA:
        case EV_SUBE_B: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_CHOQUE_BICHO: ChoqueBoya(reinterpret_cast<const Bicho*>(parametro)); break;
        default: break;
    }
}

void ComporLanchaMotora::Estela() {
    if (estela && estela->GetEscenario() != bicho->escenario) estela.reset();
    Motor* m = bicho->motor;
    const bool desactivado = !m || (m->flags & 0x2);
    float vx = 0, vy = 0;
    uint32_t giroActual = 0;
    if (!desactivado) {
        const float* v = m->GetVectorVelocidad();
        vx = v[0], vy = v[1];
        m->GetAnguloA(&giroActual);
    }
    const size_t nIzq = puntosIzq.size() / 6, nDer = puntosDer.size() / 6;
    const bool moviendo = vx * vx + vy * vy > 1.44f;
    if (moviendo || std::fabs(double(int32_t(giroActual)) / kGradosABinarioLancha) > 2.0) {
        estelaAtras = moviendo && DifAngulo(RumboDe(vx, vy), bicho->angulo) > kSesentaGradosLancha ? 1 : 0;
        if (!estela && nIzq + nDer > 0) {
            auto e = std::make_unique<EmisorParticulas>();
            const float pos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
            // Stand-in: the emitter's quadrilateral volume waits for polygon volumes in the emitter.
            if (e->Init(bicho->escenario, pos, bicho->angulo, uint32_t(2 * (nIzq + nDer)), -1.0f, -1.0f, true) == 0) {
                const float cero[3] = {};
                for (size_t i = 0; i < nIzq + nDer; i++)
                    e->SetParticula(uint32_t(i), CHAPOTEO_ESTELA_EMBARCACION, pos, cero, 0, -1);
                estela = std::move(e);
            }
        } else if (estela) {
            estela->Reanuda();
        }
    } else if (estela) {
        estela->Apaga();
    }
    if (!estela) return;
    std::memcpy(estela->pos, bicho->pos, sizeof estela->pos);
    estela->angulo = bicho->angulo + (estelaAtras ? 0x80000000u : 0u);
    const float rapidez = desactivado ? 0.0f : std::fabs(m->GetVelocidad());
    const float t = std::fmin(0.2f * rapidez, 1.5f);
    const double a = double(bicho->angulo) * kPiLancha / 2147483648.0;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    const auto coloca = [&](const std::vector<float>& puntos, size_t n, size_t primero, float sx, float sy) {
        const size_t desde = estelaAtras ? 3 * n : 0;
        for (size_t i = 0; i < n && primero + i < estela->GetNumParticulas(); i++) {
            const float* q = &puntos[desde + 3 * i];
            const uint32_t k = uint32_t(primero + i);
            estela->SetPosParticula(k, c * q[0] - s * q[1] + bicho->pos[0], s * q[0] + c * q[1] + bicho->pos[1],
                                    q[2] + bicho->pos[2]);
            estela->SetVelParticula(k, sx, sy, 0);
        }
    };
    coloca(puntosIzq, nIzq, 0, -s * t, c * t);
    coloca(puntosDer, nDer, nIzq, s * t, -c * t);
    estela->Update();
    if (estela->IsAcabado()) estela.reset();
}

void ComporLanchaMotora::Reposo() {
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo;
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    const bool ahora = quieto && (!anim || anim->IsQuieto()) && (!pasajeros || pasajeros->IsVacio()) &&
                       estados.IsSinMovimiento() && !estela;
    bool resultado = ahora;
    if (cuentaReposoActiva) {
        if (ahora) {
            if (cuentaReposo-- != 0)
                resultado = false;
            else
                cuentaReposoActiva = 0;
        } else {
            cuentaReposoActiva = 0;
        }
    } else if (ahora && !enReposo) {
        cuentaReposoActiva = 1;
        cuentaReposo = kCuentaReposo;
        resultado = false;
    }
    bicho->SetPartesVisibles(resultado);
    enReposo = resultado ? 1 : 0;
}

void ComporLanchaMotora::Update() {
    if (!activo || !bicho) return;
    OcupanteHabitaculo* c = Conductor();
    Motor* m = bicho->motor;
    if (operativo && anim && pasajeros) {
        if (m && m->IsMovil()) {
            AnimacionConduccion(c);
        } else if (!railes && Moviendose()) {
            if (c) {
                estados.CambiaEstado(GEL::ST_RALENTI);
                peticion = 0;
                if (haciaAtras) ConductorAnima(c, false);
            }
            haciaAtras = 0;
        }
        pasajeros->Update();
        // Stand-in: the bobbing at the highest quality waits for the animation manager's bobbing step.
        anim->velocidadModo = modoVelocidad;
        anim->Update();
        estados.Update();
        if (peticion && cuentaPeticion-- <= 1) {
            estados.CambiaEstado(bajaAMoviendose ? GEL::ST_MOVIENDOSE : GEL::ST_MOVIENDOSE_RAPIDO);
            peticion = 0;
        }
        Estela();
    } else if (hundiendose) {
        if (anim) anim->Update();
        Estela();
        // Stand-in: the model's 3D parts stay until the animator can release them.
        if (!(anim && anim->explotando) && !estela) hundiendose = 0;
    }
    Reposo();
    datos.flagB = m && std::fabs(m->GetVelocidad()) > 0.5f ? 1 : 0;
}

void ComporLanchaMotora::EnlazaCargado() {
    receptor = CreaReceptorImpactos(tipoReceptor);
    if (pasajeros) {
        pasajeros->SetGestorEstados(&estados);
        pasajeros->SetFisica(anim.get());
    }
    if (anim) anim->SetGestorEstados(&estados);
    if (bicho) {
        bicho->tipo = TPB_VEHICULO;
        bicho->datosTipo = &datos;
        datos.SetPropietario(bicho);
    }
}

int ComporLanchaMotora::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'L', 'A', 'N', 'C'};
    char leido[4];
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    bool ok = !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (ok) {
        s->SerializaFloat(grabar, normal);
        s->SerializaFloat(grabar, rapida);
        s->SerializaFloat(grabar, superRapida);
        s->SerializaUint32(grabar, giro);
        s->SerializaUint8(grabar, manual);
        s->SerializaInt32(grabar, modoVelocidad);
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaUint8(grabar, haciaAtras);
        uint32_t hay = 0;
        ok = !s->HayError() && modoVelocidad >= 0 && modoVelocidad <= 2 &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO) &&
             PresenciaLancha(grabar, anim != nullptr, hay, s);
        if (ok && hay) {
            if (!grabar) anim = std::make_unique<GestorAnimVehiculo>();
            ok = anim->Serializa(grabar, s) == 0;
        }
    }
    if (ok) {
        for (float& f : ultimaPos) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, ultimoAngulo);
        uint32_t hay = 0;
        ok = PresenciaLancha(grabar, pasajeros != nullptr, hay, s);
        if (ok && hay) {
            if (!grabar) pasajeros = std::make_unique<GestorPasajeros>();
            ok = pasajeros->Serializa(grabar, s) == 0;
        }
    }
    if (ok) ok = estados.Serializa(grabar, s) == 0;
    if (ok) {
        s->SerializaInt32(grabar, cuentaPeticion);
        s->SerializaInt32(grabar, ticksPeticion);
        s->SerializaUint8(grabar, peticion);
        s->SerializaUint8(grabar, bajaAMoviendose);
        s->SerializaUint8(grabar, operativo);
        s->SerializaUint8(grabar, hundiendose);
        s->SerializaInt32(grabar, estadoRecordado);
        s->SerializaUint8(grabar, atrasRecordado);
        s->SerializaUint8(grabar, railes);
        ok = !s->HayError() && EsEstadoMotorLancha(estadoRecordado) && SerializaDatosLancha(grabar, datos, s) == 0;
    }
    uint32_t numIzq = uint32_t(puntosIzq.size() / 3), numDer = uint32_t(puntosDer.size() / 3);
    if (ok) {
        s->SerializaUint8(grabar, cuentaReposoActiva);
        s->SerializaInt32(grabar, cuentaReposo);
        s->SerializaUint8(grabar, enReposo);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaInt32(grabar, palabraLibre);
        s->SerializaUint8(grabar, estelaAtras);
        uint8_t relleno[3] = {};
        s->Serializa(grabar, relleno, sizeof relleno);
        s->SerializaUint32(grabar, numIzq);
        s->SerializaUint32(grabar, numDer);
        // Each side holds as many backward points as forward ones.
        ok = !s->HayError() && numIzq % 2 == 0 && numDer % 2 == 0 && numIzq <= 2 * kMaxPuntosEstela &&
             numDer <= 2 * kMaxPuntosEstela && (!operativo || (anim && pasajeros));
    }
    for (std::vector<float>* puntos : {&puntosIzq, &puntosDer}) {
        if (!ok) break;
        const uint32_t n = puntos == &puntosIzq ? numIzq : numDer;
        uint32_t hay = 0;
        ok = PresenciaLancha(grabar, n > 0, hay, s) && (hay != 0) == (n > 0);
        if (ok && hay) {
            if (!grabar) puntos->assign(size_t(n) * 3, 0.0f);
            for (float& f : *puntos) s->SerializaFloat(grabar, f);
            ok = !s->HayError();
        }
    }
    if (ok) {
        if (!grabar) EnlazaCargado();
        ok = receptor && receptor->Serializa(grabar, s) == 0;
    }
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    ok = ok && !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (!ok) {
        if (!grabar) SueltaTipo();
        LiberaPartes();
        operativo = 0;
        Compor::Libera();
        return 1;
    }
    return 0;
}
