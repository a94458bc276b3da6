// The patrol soldier's behaviour.
#include "Juego/Patrullas/ComporPatrullero.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t Codigo(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

bool MismaPos(const PosMundo& a, const PosMundo& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.poligono == b.poligono;
}

bool EsTipoObjetivo(int32_t t) { return t == 19 || t == 21 || t == 22 || t == 23 || t == 32; }

// Notice kinds whose action is not built yet: taken and reported done at once.
bool SinAccion(int32_t t) { return t != 4 && t != 7 && t != 8 && t != 11 && t != 15 && t != 24; }

} // namespace

ComporPatrullero::ComporPatrullero() = default;

ComporPatrullero::~ComporPatrullero() {
    if (gestorMovimiento) gestorMovimiento->Release();
}

int ComporPatrullero::Init(NodoMsb* parametros) {
    int r = Compor::Init(parametros);
    if (gestorMovimiento) gestorMovimiento->Release();
    gestorMovimiento.reset(new (std::nothrow) GestorMovimiento);
    if (!r)
        r = gestorMovimiento ? gestorMovimiento->Init(parametros ? parametros->FindTag("GESTOR_MOVIMIENTO") : nullptr)
                             : 1;
    estado = EPR_PARADO;
    flags |= kIniciando;
    activo = r == 0;
    return r;
}

int ComporPatrullero::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    return gestorMovimiento && gestorMovimiento->SetBicho(dueno) ? 1 : 0;
}

void ComporPatrullero::QuitaBicho() {
    if (gestorMovimiento) gestorMovimiento->ClearBicho();
    Compor::QuitaBicho();
}

int ComporPatrullero::Equipa(EntePatrulla* p) {
    patrulla = p;
    if (bicho && p) bicho->codigoAyuda = p->IndiceMiembro(bicho) == 0 ? Codigo("JEPA") : Codigo("PATU");
    return 0;
}

bool ComporPatrullero::EsSargento() const { return patrulla && bicho && patrulla->IndiceMiembro(bicho) == 0; }

// Field by field: the record holds references and padding that a byte compare would misread.
bool ComporPatrullero::AceptaAviso(const Aviso& o) {
    const Aviso& a = aviso;
    const bool igual = o.tipo == a.tipo && o.valor == a.valor && o.dato == a.dato && o.parametro == a.parametro &&
                       MismaPos(o.posicion, a.posicion) && o.dato2 == a.dato2 && o.marca == a.marca &&
                       o.bicho == a.bicho && !o.objetivo.IsDistinto(a.objetivo) &&
                       MismaPos(o.objetivo.GetPosicion(), a.objetivo.GetPosicion()) &&
                       !std::memcmp(o.datosExtra, a.datosExtra, sizeof o.datosExtra) && o.dato3 == a.dato3;
    if (EsTipoObjetivo(o.tipo)) {
        flags |= kObjetivo;
        if (o.tipo != a.tipo || o.objetivo.HasBicho() != a.objetivo.HasBicho() || o.objetivo.IsDistinto(a.objetivo))
            flags |= kCambioObjetivo;
    }
    return !igual || (flags & (kHecho | kFallido)) != 0;
}

void ComporPatrullero::RecibeAviso(const Aviso& orden) {
    if (!AceptaAviso(orden)) return;
    aviso = orden;
    EjecutaAviso();
}

float ComporPatrullero::VelocidadAviso(const Aviso& a) {
    const float v = GetVelocidadAviso(a);
    return v == kVelocidadNormalAviso ? (a.marca ? 6.5f : 3.5f) : v;
}

void ComporPatrullero::TerminaAccion() {
    if (gestorMovimiento && (estado == EPR_YENDO_A_POS || estado == EPR_EN_FORMACION || estado == EPR_YENDO_Y_GIRANDO))
        gestorMovimiento->Stop();
}

void ComporPatrullero::EjecutaAviso() {
    if (!(flags & (kHecho | kFallido | kCambioObjetivo)) && EsTipoObjetivo(aviso.tipo)) return;
    flags &= ~(kHecho | kFallido);
    const int32_t t = aviso.tipo;
    if (t == 0 || t == 29 || t == 30) {
        if (t == 0) flags |= kHecho;
        return;
    }
    TerminaAccion();
    GestorMovimiento* gm = gestorMovimiento.get();
    if (SinAccion(t) || !gm || !bicho) {
        estado = EPR_PARADO;
        flags |= kHecho;
        return;
    }
    switch (t) {
        case 4:
            estado = EPR_YENDO_A_POS;
            if (gm->GoToPos(aviso.posicion, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 1, 7, 75))
                flags |= kFallido;
            break;
        case 7: {
            estado = EPR_EN_FORMACION;
            float v = GetVelocidadAviso(aviso);
            if (!EsSargento() && patrulla) {
                v = patrulla->GetSeparacion(gm->GetDistanciaA(aviso.posicion, 7, 75));
            }
            const float nominal = aviso.marca ? 6.5f : 3.5f;
            v = std::min(v, nominal * 1.18f);
            if (v > (aviso.marca ? 2.0f : 0.5f)) {
                if (gm->GoToPos(aviso.posicion, v, aviso.marca, aviso.parametro, 1, 7, 75)) flags |= kFallido;
            } else {
                flags |= kHecho;
            }
            break;
        }
        case 8:
            estado = EPR_YENDO_Y_GIRANDO;
            if (gm->GoToPosYEncarar(aviso.posicion, aviso.valor, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 0,
                                    7, 75))
                flags |= kFallido;
            break;
        case 11:
            estado = EPR_GIRANDO;
            bicho->SetMotorFlag(0);
            gm->Stop();
            gm->GirarA(aviso.valor, 1);
            break;
        case 15:
            estado = EPR_CAMBIANDO_POSTURA;
            gm->CambiarPostura(aviso.parametro, nullptr);
            break;
        case 24: estado = EPR_ESPERANDO; break;
        default: break;
    }
}

void ComporPatrullero::MovimientoTerminado() {
    if (!gestorMovimiento) return;
    const int32_t e = gestorMovimiento->GetEstado();
    if (e == GestorMovimiento::HECHO) flags |= kHecho;
    if (e == GestorMovimiento::FALLIDO) flags |= kFallido;
}

void ComporPatrullero::Update() {
    if (!activo || !bicho) return;
    if (gestorMovimiento) gestorMovimiento->Update();
    switch (estado) {
        case EPR_YENDO_A_POS:
        case EPR_EN_FORMACION:
        case EPR_YENDO_Y_GIRANDO:
        case EPR_CAMBIANDO_POSTURA:
        case EPR_GIRANDO:
            if (!(flags & (kHecho | kFallido))) MovimientoTerminado();
            break;
        case EPR_ESPERANDO:
            if (!(flags & kHecho) && aviso.dato-- == 0) flags |= kHecho;
            break;
        default: break;
    }
}
