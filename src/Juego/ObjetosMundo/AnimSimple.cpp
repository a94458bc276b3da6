// The simple animation: its reader, launch and tick.
#include "Juego/ObjetosMundo/AnimSimple.h"

#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"
#include "utils/UtilesMotor.h"

// Case does not matter, and any other text, including the empty default, gives the normal shadow.
int32_t ANIM_SIMPLE::ModoSombra(const char* texto) {
    if (IgualTextoSinCaso(texto, "SINSOMBRA")) return ObjetoGrafico::SIN_SOMBRA;
    if (IgualTextoSinCaso(texto, "SEPARADA")) return ObjetoGrafico::SOMBRA_SEPARADA;
    return ObjetoGrafico::SOMBRA_NORMAL;
}

// The graphic object must be created first, as the other calls set it up. Only a separate shadow
// is given its own position.
bool ANIM_SIMPLE::Prepara(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3],
                          uint32_t angulo, int32_t sombra, int32_t radio, int32_t altura, float frameInicial) {
    if (objeto.Crea(escenario, animacion, sombra) != 0) return false;
    objeto.SetCilindro(radio, altura);
    objeto.SetPosicion(pos, angulo);
    objeto.SetAnimacion(secuencia);
    objeto.SetSecuencia(frameInicial);
    if (sombra == ObjetoGrafico::SOMBRA_SEPARADA) objeto.SetPosicionSombra(pos);
    return true;
}

int ANIM_SIMPLE::Lanza(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3],
                       uint32_t angulo, int32_t sombra, int32_t radio, int32_t altura, float frameInicial) {
    // Releases the object of a running animation before it is created again.
    Para();
    activo = 1;
    if (!Prepara(animacion, secuencia, escenario, pos, angulo, sombra, radio, altura, frameInicial)) {
        // With the flag back at 0, Update and Para leave the object that failed to be created
        // alone.
        activo = 0;
        return 1;
    }
    return 0;
}

// Missing tags fall back to zeros and empty texts. A null node returns 1 before anything is
// stopped, so a running animation goes on.
int ANIM_SIMPLE::Load(const NodoMsb* nodo) {
    if (!nodo) return 1;
    float pos[3] = {};
    nodo->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0.0f, 0.0f, 0.0f);
    const int32_t grados = nodo->GetIntTag("ANG", 0);
    char abi[51] = {}, secuencia[51] = {}, sombra[41] = {};
    nodo->GetCadenaTag("ABI", abi, sizeof abi, "");
    nodo->GetCadenaTag("SECUENCIA", secuencia, sizeof secuencia, "");
    nodo->GetCadenaTag("SOMBRA", sombra, sizeof sombra, "");
    const float frame = nodo->GetFloatTag("FRAMEINICIAL", 0.0f);
    const int32_t altura = nodo->GetIntTag("ALTURA", 0);
    const int32_t radio = nodo->GetIntTag("RADIO", 0);
    const int32_t escenario = nodo->GetIntTag("ESC", 0);
    // Degrees of either sign wrap to a binary angle.
    const uint32_t angulo = AnguloDeGrados(uint32_t(grados % 360 + 360) % 360);
    return Lanza(abi, secuencia, escenario, pos, angulo, ModoSombra(sombra), radio, altura, frame);
}

void ANIM_SIMPLE::Para() {
    // The flag makes repeated calls harmless: the object is released once for each launch.
    if (!activo) return;
    objeto.Libera();
    activo = 0;
}

void ANIM_SIMPLE::Update() {
    if (activo) objeto.Actualiza();
}
