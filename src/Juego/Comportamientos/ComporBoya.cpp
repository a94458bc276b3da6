// The buoy.
#include "Juego/Comportamientos/ComporBoya.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Moves the drawn model down and up while the entity's own position stays put. Mensaje only
// records a push; Update turns it into depth, clears it and lowers the graphic position by the
// result. A push therefore lasts one update, and a longer dive needs the touch message to keep
// arriving. velocidadSubida carries the rise from tick to tick and returns to zero with the next
// push.
ComporBoya::~ComporBoya() { DestroyBase(); }

void ComporBoya::Limpia() {
    profundidad = kProfundidadReposo;
    empuje = 0.0f;
    velocidadSubida = 0.0f;
}

void ComporBoya::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporBoya::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    return 0;
}

int ComporBoya::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_BOYA;
    dueno->SetVisible(true);
    return 0;
}

void ComporBoya::QuitaBicho() {
    // Leaves the type alone if something else has changed it since SetBicho.
    if (bicho && bicho->tipo == TPB_BOYA) bicho->tipo = TPB_NULO;
    Compor::QuitaBicho();
}

void ComporBoya::PostInit() {
    if (!activo || !bicho) return;
    const int32_t e = bicho->FindAnimacionNombre("FLOTAR");
    if (e >= 0) bicho->SetAnimacion(e, -1.0f, 1.0f);
}

// One push from rest sinks the buoy from 1 to 6. The following updates give 6, 5.7, 5.1, 4.2, 3
// and 1.5; the next step would pass the rest depth, so the depth is set to exactly 1.
void ComporBoya::Update() {
    if (empuje != 0.0f) {
        profundidad = std::fmin(profundidad + kPasoHundida, kProfundidadMaxima);
    } else if (profundidad - velocidadSubida > kProfundidadReposo) {
        profundidad -= velocidadSubida;
        velocidadSubida += kAceleracionSubida;
    } else {
        profundidad = kProfundidadReposo;
    }
    empuje = 0.0f;
    if (!bicho) return;
    bicho->SetModoModelo(int32_t(std::floor(profundidad)));
    const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - profundidad};
    bicho->SetPosGrafico(p);
    bicho->SetPuntoMirada(p);
}

void ComporBoya::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_TOCADO || !parametro) return;
    if (reinterpret_cast<const Bicho*>(parametro)->tipo != TPB_VEHICULO) return;
    empuje = 1.0f;
    velocidadSubida = 0.0f;
}

int ComporBoya::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaFloat(grabar, profundidad);
    s->SerializaFloat(grabar, empuje);
    s->SerializaFloat(grabar, velocidadSubida);
    // A non-finite depth would spread to the model's position, so such a block is refused.
    if (s->HayError() || !std::isfinite(profundidad) || !std::isfinite(empuje) || !std::isfinite(velocidadSubida)) {
        Libera();
        return 1;
    }
    if (!grabar && bicho) bicho->tipo = TPB_BOYA;
    return 0;
}
