// The victim, the approach, the turn, holding and letting go, the impact and the posture table.
#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

uint32_t AccionCuerpoACuerpo::AnguloBinario(float dx, float dy) {
    // atan2 answers from -pi to pi, which this maps to -2^31 to 2^31. A half turn does not fit
    // int32_t and a negative double must not be cast straight to unsigned, hence the step through
    // int64_t; the last cast wraps. The vector (0, 1) gives 0x40000000 and (0, -1) gives
    // 0xC0000000.
    return uint32_t(int64_t(double(std::atan2(dy, dx)) * 2147483648.0 / 3.14159265358979323846));
}

bool AccionCuerpoACuerpo::VictimaValida(const Bicho* v) { return v && !(v->flagsEstado & 0x01); }

uint8_t AccionCuerpoACuerpo::ByteDatosTipo(const Bicho* b, int32_t i) {
    // An index outside the type data reads as 0, the same answer as a missing entity. Byte 6, for
    // example, lies in word 1 and is reached by shifting 16 bits.
    if (!b || !b->datosTipo || i < 0 || i >= DatosEspecificos::kNumPalabras * 4) return 0;
    return uint8_t(uint32_t(b->datosTipo->palabras[i / 4]) >> (8 * (i % 4)));
}

int32_t AccionCuerpoACuerpo::AnimPorPosturas(const int32_t (&ids)[4], bool atacanteEnSuelo, bool victimaEnSuelo) {
    // The attacker's posture weighs 2 and the victim's 1, so an attacker on the ground with a
    // standing victim takes ids[2].
    return ids[(atacanteEnSuelo ? 2 : 0) + (victimaEnSuelo ? 1 : 0)];
}

void AccionCuerpoACuerpo::SetVictima(Bicho* v) {
    // The old link goes before the new one is made, so a null argument simply leaves the reference
    // empty.
    RefSegura::Reset(&victima);
    if (v) RefSegura::Link(&victima, v, v->GetAncla());
}

bool AccionCuerpoACuerpo::PasoActivo(bool activa) {
    // The mark is lowered before the idle test, so that an action which is not running still drops
    // it.
    LimpiaMarca();
    if (!activa) return false;
    if (bicho && compor) return true;
    Terminar(TERMINA_PROPIA);
    return false;
}

int32_t AccionCuerpoACuerpo::EstadoMovimiento() const { return compor ? compor->GetEstadoMovimiento() : 0; }

bool AccionCuerpoACuerpo::AnimandoUnidad() const {
    return compor && compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO;
}

void AccionCuerpoACuerpo::ParaUnidad(bool paraAnim) {
    if (!compor) return;
    if (paraAnim) compor->StopAnim();
    compor->SetAccionEnCurso(0);
    compor->StopMovimiento();
}

void AccionCuerpoACuerpo::AvisaYAnima(int32_t evento, int32_t animacion) {
    if (Bicho* v = GetVictima()) v->NotifyEvento(evento, 0);
    if (compor) compor->StartAnim(animacion);
}

void AccionCuerpoACuerpo::TerminaAlAcabarAnim() {
    // Without a unit AnimandoUnidad answers false and the action ends on the first call. The
    // entity marked is the character itself, not the victim.
    if (AnimandoUnidad()) return;
    MarcaObjetivo(bicho, 4);
    Terminar(TERMINA_PROPIA);
}

int AccionCuerpoACuerpo::GirarHaciaPosDe(const Bicho* b) {
    return compor && b ? compor->GirarHaciaPos(PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}) : 1;
}

int AccionCuerpoACuerpo::IrAVictima(bool corriendo, int32_t postura, int32_t aproximacion) {
    Bicho* v = GetVictima();
    return compor && v ? compor->IrABicho(v, corriendo, postura, aproximacion) : 1;
}

int AccionCuerpoACuerpo::GirarHaciaVictima() {
    const Bicho* v = GetVictima();
    if (!compor || !bicho || !v) return 1;
    // Only x and y count, taken from the character toward the victim; a difference in height does
    // not change the turn.
    return compor->Girar(AnguloBinario(v->pos[0] - bicho->pos[0], v->pos[1] - bicho->pos[1]));
}

void AccionCuerpoACuerpo::SetContacto(int32_t valor) {
    if (Bicho* v = GetVictima()) v->SetMotorFlag(valor);
    if (bicho) bicho->SetMotorFlag(valor);
}

void AccionCuerpoACuerpo::SujetaVictima() {
    Bicho* v = GetVictima();
    if (!v) return;
    v->NotifyEvento(kEventoAtacado, reinterpret_cast<intptr_t>(bicho));
    SetContacto(0);
}

void AccionCuerpoACuerpo::SueltaVictima() {
    Bicho* v = GetVictima();
    if (!v) return;
    v->NotifyEvento(kEventoSoltado, reinterpret_cast<intptr_t>(bicho));
    SetContacto(1);
}

void AccionCuerpoACuerpo::EnviaImpacto(int32_t plantilla) { EnviaImpactoCuerpo(bicho, GetVictima(), plantilla); }

void EnviaImpactoCuerpo(Bicho* atacante, Bicho* v, int32_t plantilla) {
    if (!v || !atacante) return;
    Bicho* bicho = atacante;
    // The template and the record live on this stack frame and the record points to the template,
    // so the receiver of the event must not keep either address after NotifyEvento returns.
    PlantillaOrden p;
    p.Set(plantilla);
    RegistroImpacto impacto;
    impacto.atacante = bicho;
    impacto.plantilla = &p;
    for (int i = 0; i < 3; i++) impacto.pos[i] = bicho->pos[i];
    impacto.poligono = bicho->poligono;
    v->NotifyEvento(AccionCuerpoACuerpo::kEventoImpacto, reinterpret_cast<intptr_t>(&impacto));
}

void AccionCuerpoACuerpo::EnlazaAnim(Bicho* v) {
    if (compor && compor->GetReproductorAnim()) compor->GetReproductorAnim()->SetBichoAnimador(v);
}

int AccionCuerpoACuerpo::SerializaVictima(int grabar, StreamGrabacion* s) {
    Bicho* v = grabar ? GetVictima() : nullptr;
    const int fallo = SerializaRefBichoExistente(grabar, v, s);
    // On a load v starts null and is filled from the stream; a failed lookup empties the reference
    // instead of keeping the former victim.
    if (!grabar) SetVictima(fallo ? nullptr : v);
    return fallo || s->HayError() ? 1 : 0;
}
