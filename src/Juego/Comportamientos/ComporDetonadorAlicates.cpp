// The detonator cut with pliers.
#include "Juego/Comportamientos/ComporDetonadorAlicates.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/LecturaPaso.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <new>

// Keeps a light going until the detonator is cut. Init arms it and reads the event and the light's
// place; SetBicho marks the entity and starts the light, so Init has to come first; Update drives
// the light on each call while it exists. The first use message ends it all in one step: event,
// armed byte, detonator bit and light. The light pointer may be null at any time, since a light
// that fails to start does not stop the attach.
ComporDetonadorAlicates::ComporDetonadorAlicates() = default;

ComporDetonadorAlicates::~ComporDetonadorAlicates() {
    luz.reset();
    DestroyBase();
}

void ComporDetonadorAlicates::Limpia() {
    luz.reset();
    armado = 0;
    evento = 0;
    posLuz = PosMundo{};
}

void ComporDetonadorAlicates::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporDetonadorAlicates::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    armado = 1;
    if (!parametros) return 0;
    char t[32] = {};
    parametros->GetCadenaTag("EVENTO_AL_DESACTIVARSE", t, int32_t(sizeof t), "");
    evento = IdCuatroLetras(t);
    if (const NodoMsb* pos = parametros->FindTag("POS_LUZ")) {
        float p[3] = {};
        LeeVector(pos, "XYZ", p);
        char esc[32] = {};
        pos->GetCadenaTag("ESC", esc, int32_t(sizeof esc), "");
        // Without a world, or with a negative index, no sector is searched and the position keeps
        // a null floor, which SetBicho takes as the sign to use the entity's place.
        const int32_t i = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        Sector* sec = g_Mundo && i >= 0 ? g_Mundo->GetSector(uint32_t(i)) : nullptr;
        posLuz = PosMundo{p[0], p[1], p[2], sec ? sec->FindPoligonoZ(p[0], p[1], p[2]) : nullptr};
    }
    return 0;
}

int ComporDetonadorAlicates::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (r || !dueno) return r;
    dueno->flagsControl |= kBitDetonador;
    // The floor pointer decides, not the coordinates: a POS_LUZ whose floor was not found is
    // replaced whole by the entity's position.
    if (!posLuz.poligono) posLuz = PosMundo{dueno->pos[0], dueno->pos[1], dueno->pos[2], dueno->poligono};
    luz.reset(new (std::nothrow) EfectoEscenario);
    if (!luz) return 0;
    luz->id = GeneraIdAnimadorEscenario();
    const Sector* sec = posLuz.poligono ? posLuz.poligono->GetSector() : nullptr;
    const int32_t escenario = sec && sec->GetIndice() >= 0 ? sec->GetIndice() : -1;
    const float p[3] = {posLuz.x, posLuz.y, posLuz.z};
    if (luz->Lanza(escenario, p, 0, kTamanoLuz, kTamanoLuz, 0.0f, "LuzDetonador.an2", kFlagsLuz)) luz.reset();
    return 0;
}

void ComporDetonadorAlicates::Update() {
    if (luz) luz->Update();
}

void ComporDetonadorAlicates::Mensaje(int32_t evento_, intptr_t) {
    if (!activo || !bicho || evento_ != MSG_USADO || !armado) return;
    // With an event of 0 nothing is launched, but the disarming below still happens, and armado at
    // 0 then makes a second cut do nothing.
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
    armado = 0;
    bicho->flagsControl &= ~kBitDetonador;
    luz.reset();
}

int ComporDetonadorAlicates::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaUint8(grabar, armado);
    s->SerializaInt32(grabar, evento);
    bool falla = s->HayError() || SerializaPosMundo(grabar, posLuz, s) != 0;
    if (!falla) {
        // A load overwrites this word with the saved one, so a light is made only where one was
        // saved; a value other than 0 or 1 fails the load.
        int32_t hayLuz = luz ? 1 : 0;
        s->SerializaInt32(grabar, hayLuz);
        if (!grabar && hayLuz != 0 && hayLuz != 1) falla = true;
        if (!falla && hayLuz) {
            if (!grabar) luz.reset(new (std::nothrow) EfectoEscenario);
            falla = !luz || luz->Serializa(grabar, s) != 0;
        }
    }
    // A failure releases the whole behaviour, on saving as well as on loading, so no half-read
    // state stays behind.
    if (falla || s->HayError()) {
        Libera();
        return 1;
    }
    armado = armado ? 1 : 0;
    return 0;
}
