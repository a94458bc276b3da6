// The flash effect's steps.
#include "Juego/Animacion/EfectoFlash.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "utils/StreamGrabacion.h"

#include <new>

// Runs a coloured silhouette over a model as a small state machine. Lanza picks a kind, Crea
// builds the silhouette and the holder that ties it to the hook part, and Update moves a counter
// or level that EscribePaso copies to the silhouette. The owner's part can be given another object
// at any time, so siluetaHecha is compared with what the part holds before it is used. SetObjeto
// has to come after Init, which forgets the owner, and before Lanza, because Crea does nothing
// without one.
void EfectoFlash::ReiniciaEstado() {
    tipo = NINGUNO;
    parando = 0;
    color[0] = color[1] = color[2] = 0;
    contador = nivel = 0;
    enlace = nullptr;
    dueno = nullptr;
}

void EfectoFlash::Init() {
    // Has to run before the state is reset: taking the holder off the hook part needs the owner
    // pointer.
    Libera();
    ReiniciaEstado();
    modo = 0;
    creado = 1;
}

void EfectoFlash::InitEnlazado(FuenteSiluetaModelo* e) {
    // Init clears the mode and the link, so both are set after it.
    Init();
    modo = 1;
    enlace = e;
}

void EfectoFlash::SetObjeto(GEObjeto3D* d, int32_t enganche, int32_t silueta) {
    dueno = d;
    indiceEnganche = enganche;
    indiceSilueta = silueta;
}

void EfectoFlash::Libera() {
    if (creado) QuitaPortador();
}

void EfectoFlash::QuitaPortador() {
    if (!portador) return;
    if (dueno) {
        GEObjetoEngine* o = dueno->GetObjeto(indiceEnganche);
        // The hook is cleared only while it still points at this holder; one hung there later by
        // another effect stays.
        if (o && o->silueta == portador.get()) o->silueta = nullptr;
    }
    portador.reset();
    siluetaHecha = nullptr;
}

SiluetaFlash* EfectoFlash::GetSilueta() const {
    if (!dueno || !portador || !siluetaHecha) return nullptr;
    return dueno->GetObjeto(indiceSilueta) == siluetaHecha ? siluetaHecha : nullptr;
}

void EfectoFlash::Lanza(int32_t t, uint8_t v) {
    if (t == NINGUNO) {
        // Stopping just raises a flag. Update then winds down a pulse, a glow or a steady light,
        // while a band ignores it and rises to its end.
        parando = 1;
        return;
    }
    if (t == tipo) return;
    tipo = t;
    valor = v;
    contador = nivel = 0;
    Crea();
}

void EfectoFlash::SetColor(uint8_t r, uint8_t g, uint8_t b) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    if (SiluetaFlash* s = GetSilueta()) s->SetColor(r, g, b);
}

void EfectoFlash::EscribePaso() {
    SiluetaFlash* s = GetSilueta();
    if (!s) return;
    // A pulse keeps its falling half as negative levels, so the silhouette gets the absolute
    // value: -27 shows as 27.
    s->paso = tipo == DESTELLO ? contador : (nivel < 0 ? -nivel : nivel);
    if (tipo == DESTELLO)
        s->filaBanda = s->paso;
    else
        s->nivel = s->paso;
}

void EfectoFlash::Crea() {
    if (!dueno || tipo <= 0) return;
    parando = 0;
    QuitaPortador();
    SiluetaFlash* s = new SiluetaFlash;
    s->Init(tipo == DESTELLO ? GEObjetoSilueta::BANDA : GEObjetoSilueta::NIVEL);
    s->SetValor(valor);
    portador = std::make_unique<GEDescriptorSilueta>();
    portador->activo = 1;
    portador->modo = modo == 1 ? GEDescriptorSilueta::MODO_MODELO : GEDescriptorSilueta::MODO_SPRITE;
    portador->silueta = s;
    portador->modelo = modo == 1 ? enlace : nullptr;
    siluetaHecha = s;
    dueno->SetObjeto(s, indiceSilueta);
    if (GEObjetoEngine* o = dueno->GetObjeto(indiceEnganche)) o->silueta = portador.get();
    // Both calls go through GetSilueta, so the owner's part, the holder and siluetaHecha must
    // already be in place.
    SetColor(color[0], color[1], color[2]);
    EscribePaso();
}

void EfectoFlash::Termina() {
    // Asked before QuitaPortador, which nulls siluetaHecha; asked later, the silhouette would stay
    // in the owner's part.
    const bool nuestra = dueno && siluetaHecha && dueno->GetObjeto(indiceSilueta) == siluetaHecha;
    QuitaPortador();
    if (nuestra) dueno->SetObjeto(nullptr, indiceSilueta);
    tipo = NINGUNO;
}

bool EfectoFlash::Update() {
    if (tipo == NINGUNO) return false;
    // An emptied silhouette part ends the effect, whatever its kind.
    if (!dueno || !dueno->GetObjeto(indiceSilueta)) {
        QuitaPortador();
        tipo = NINGUNO;
        return false;
    }
    if (tipo > ENCENDIDO) return true;
    bool fin = false;
    switch (tipo) {
        case REPOSO: fin = true; break;
        case DESTELLO: {
            // The band ends at the fixed height, not at the drawn outline's (which only the frames
            // drawn measure): a game that draws no frame ends the flash at the same tick.
            contador += 4;
            // Steps of 4 reach 128 on the 32nd update, which still runs; the 33rd makes 132 and
            // ends it.
            fin = contador > 128;
            break;
        }
        case PULSO:
            if (!parando) {
                nivel += 4;
                // From 0 the level climbs to 28, then 32 becomes -31 and it rises through -3 to 1,
                // so the shown level falls and climbs again.
                if (nivel > 30) nivel = -31;
            } else {
                nivel += nivel < 0 ? 4 : -4;
                // The window from -4 to 4 is wider than a step, so the level cannot jump over it:
                // 10 goes to 6, then 2, and ends.
                fin = nivel >= -4 && nivel <= 4;
            }
            break;
        case BRILLO:
            if (!parando) {
                nivel = nivel + 4 > 31 ? 31 : nivel + 4;
            } else {
                nivel -= 4;
                // A full glow of 31 takes eight steps to fade, the last one reaching -1.
                fin = nivel < 0;
            }
            break;
        case ENCENDIDO:
            if (!parando) nivel = 31;
            fin = parando;
            break;
    }
    if (fin) {
        Termina();
        return false;
    }
    EscribePaso();
    return true;
}

void EfectoFlash::Clear() {
    portador.reset();
    ReiniciaEstado();
}

int EfectoFlash::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Clear();
    s->SerializaUint8(grabar, creado);
    if (s->HayError()) return 1;
    if (!creado) return 0;
    // The record repeats the created byte.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, creado);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, tipo);
    s->SerializaUint32(grabar, modo);
    s->SerializaUint8(grabar, parando);
    s->SerializaUint8(grabar, valor);
    for (uint8_t& c : color) s->SerializaUint8(grabar, c);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, contador);
    s->SerializaInt32(grabar, nivel);
    s->SerializaInt32(grabar, indiceEnganche);
    s->SerializaInt32(grabar, indiceSilueta);
    return s->HayError() ? 1 : 0;
}

int SerializaFlashOpcional(int g, std::unique_ptr<EfectoFlash>& flash, StreamGrabacion* s, GEObjeto3D* dueno,
                           int32_t indiceEnganche, int32_t indiceSilueta) {
    uint32_t hay = flash ? 1 : 0;
    s->SerializaUint32(g, hay);
    if (s->HayError()) return 1;
    if (!g) {
        flash.reset();
        if (hay > 1) return s->MarcaError("a saved flash word is not 0 or 1"), 1;
        if (hay) flash.reset(new (std::nothrow) EfectoFlash);
        if (hay && !flash) return s->MarcaError("no memory for a saved flash"), 1;
    }
    if (!hay) return 0;
    if (flash->Serializa(g, s)) {
        if (!g) flash.reset();
        return 1;
    }
    if (!g) {
        // The parts given here replace the two saved indices. The silhouette itself is not in the
        // record, so Recrea builds it from the loaded kind, value, colour and counters.
        flash->SetObjeto(dueno, indiceEnganche, indiceSilueta);
        flash->Recrea();
    }
    return 0;
}
