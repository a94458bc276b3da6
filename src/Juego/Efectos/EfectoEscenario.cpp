// The 2D scenery animation: launch, description, end detection and saved form.
#include "Juego/Efectos/EfectoEscenario.h"

#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Plays one cylinder graphic in a scenario and reports when its animation is over. Lanza takes the
// settings as arguments and Load reads them from a node; both restart the end detection, build the
// graphic, then place it and set its first frame. Update advances the graphic, while HaTerminado
// watches its frame and keeps its progress in two flags that are saved with the object.
EfectoEscenario::EfectoEscenario() { ReiniciaFin(); }
EfectoEscenario::~EfectoEscenario() { grafico.Release(); }

void EfectoEscenario::ReiniciaFin() {
    terminado = 0;
    primeraComprobacion = 1;
}

// Only the end detection restarts; activo and the graphic are left alone.
void EfectoEscenario::Para() {
    if (activo) ReiniciaFin();
}

int EfectoEscenario::Lanza(int32_t esc, const float (&pos)[3], uint32_t angulo, float radio, float altura,
                           float frameInicial, const char* animacion, int32_t flags) {
    Para();
    activo = 1;
    if (grafico.InitCilindro(esc, radio, altura, animacion, flags)) return 1;
    grafico.SetPosFlags(pos, &angulo);
    grafico.SetFrameActual(frameInicial);
    return 0;
}

int EfectoEscenario::Load(const NodoMsb* nodo) {
    Para();
    activo = 1;
    if (!nodo) return 1;
    char nombreEsc[64] = {}, animacion[100] = {};
    nodo->GetCadenaTag("ESC", nombreEsc, int32_t(sizeof nombreEsc), "");
    // Without a world the scenario index is -1.
    const int32_t esc = g_Mundo ? g_Mundo->FindIndiceEscenario(nombreEsc) : -1;
    float pos[3] = {};
    nodo->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0.0f, 0.0f, 0.0f);
    uint32_t angulo = 0;
    if (const NodoMsb* a = nodo->FindTag("ANG")) a->GetAngulo(angulo);
    nodo->GetCadenaTag("AN2", animacion, int32_t(sizeof animacion), "");
    const float altura = nodo->GetFloatTag("ALTURA", 0.0f);
    const float radio = nodo->GetFloatTag("RADIO", 0.0f);
    if (grafico.InitCilindro(esc, radio, altura, animacion, 1)) return 1;
    grafico.SetPosFlags(pos, &angulo);
    grafico.SetFrameActual(nodo->GetFloatTag("FRAME_INICIAL", 0.0f));
    return 0;
}

void EfectoEscenario::Update() { grafico.Update(0); }

// Changes state, so each call counts as a step. With 10 frames, the call that first sees frame 9
// sets terminado but still returns false, and the next returns true. A looping sequence is never
// over.
bool EfectoEscenario::HaTerminado() {
    if (grafico.IsSecuenciaCiclica()) return false;
    if (terminado) return true;
    const float f = grafico.frame;
    // Converting a NaN or an out-of-range float to int32_t is undefined, so such frames count as
    // 0. The limit is the largest float below 2^31.
    const int32_t frame = f >= 0.0f && f < 2147483520.0f ? int32_t(f) : 0;
    const int32_t ultimo = grafico.GetNumFrames() - 1;
    if (primeraComprobacion) {
        if (frame >= ultimo) terminado = 1;
        primeraComprobacion = 0;
    } else if (frame >= ultimo) {
        terminado = 1;
    }
    return false;
}

int EfectoEscenario::Serializa(int grabar, StreamGrabacion* s) {
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    // Tested after the base block; an inactive object has no graphic or flags in the stream.
    if (!activo) return 0;
    if (!grabar) ReiniciaFin();
    if (grafico.Serializa(grabar, s)) {
        grafico.Release();
        activo = 0;
        return 1;
    }
    s->SerializaUint8(grabar, terminado);
    s->SerializaUint8(grabar, primeraComprobacion);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    return 0;
}
