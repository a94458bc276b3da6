// The music of a running mission.
#include "Juego/Sonidos/GestorMusica.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

namespace {

// Keeps a table of music pieces and a playing stream, steered by estado. Carga fills the table,
// maps each scenario to an index in it and leaves ESTADO_PARADO; Reset then moves to
// ESTADO_ESCENARIO, the one state in which Update follows the main viewer's scenario. PlayMusica
// switches to ESTADO_PEDIDA, where Update leaves the piece alone. Both choose actual and hand over
// to Arranca, which opens the stream or falls to ESTADO_APAGADO when it gets none.
GestorSndFis* Snd() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }

void Copia(char* destino, size_t tamano, const char* origen) {
    std::snprintf(destino, tamano, "%s", origen ? origen : "");
}

} // namespace

int32_t GestorMusica::FindEntrada(const char* nombre) const {
    for (size_t i = 0; i < entradas.size(); i++)
        if (IgualTextoSinCaso(entradas[i].nombre, nombre ? nombre : "")) return int32_t(i);
    return -1;
}

// Entries 0 and 1 are built in and the mission's pieces follow from index 2. FindEntrada returns
// the first match, so a mission piece named DEFECTO stays hidden behind entry 0 in searches. On a
// return of 1 the table is filled, but musicaEscenario is empty and cargado is 0, so Update finds
// no piece to play.
int GestorMusica::Carga(const NodoMsb* nodo) {
    Libera();
    actual = -1;
    stream = 0;
    entradas.resize(2);
    Copia(entradas[0].nombre, sizeof entradas[0].nombre, "DEFECTO");
    Copia(entradas[0].fichero, sizeof entradas[0].fichero, "M_DEFECT.WAV");
    Copia(entradas[1].nombre, sizeof entradas[1].nombre, "ACUCHILLAR");
    Copia(entradas[1].fichero, sizeof entradas[1].fichero, "TUT00517.wav");
    int32_t defecto = 0;
    if (nodo) {
        if (const NodoMsb* musicas = nodo->FindTag("MUSICAS")) {
            for (int32_t j = 0; j < musicas->GetNumElementos(); j++) {
                const NodoMsb* hijo = musicas->GetElemento(j);
                EntradaMusica e;
                const NodoMsb* f = hijo ? hijo->GetElemento(0) : nullptr;
                const NodoMsb* n = hijo ? hijo->GetElemento(1) : nullptr;
                // A missing child still adds an entry, with empty text. Longer strings are cut to
                // 32 characters for the file and 31 for the name.
                Copia(e.fichero, sizeof e.fichero, f ? f->GetCadena() : "");
                Copia(e.nombre, sizeof e.nombre, n ? n->GetCadena() : "");
                entradas.push_back(e);
            }
        }
        char texto[64] = {};
        nodo->GetCadenaTag("MUSICA_POR_DEFECTO", texto, int32_t(sizeof texto), "");
        defecto = FindEntrada(texto);
        if (defecto < 0) return 1;
    }
    const ServiciosSonidos& sv = GetServiciosSonidos();
    int32_t n = sv.GetNumEscenarios();
    musicaEscenario.assign(size_t(n > 0 ? n : 0), -1);
    for (int32_t i = 0; i < n; i++) {
        const char* nombre = sv.GetMusicaEscenario(i);
        // A scenario that names no piece takes the default; one that names an unknown piece gets
        // -1.
        musicaEscenario[size_t(i)] = nombre && *nombre ? FindEntrada(nombre) : defecto;
    }
    marcaA = 0;
    marcaB = 1;
    valorC = -1;
    peticiones = 0;
    cargado = 1;
    estado = ESTADO_PARADO;
    return 0;
}

void GestorMusica::Libera() {
    entradas.clear();
    musicaEscenario.clear();
    cargado = 0;
}

void GestorMusica::Reset() {
    if (estado != ESTADO_PARADO) return;
    estado = ESTADO_ESCENARIO;
    actual = apartadaIndice = -1;
    stream = apartadaStream = 0;
}

// Ids 0 and -1 both mean no stream and are skipped. The id itself is left as it was, so each
// caller resets its own field afterwards.
void GestorMusica::ParaStream(int32_t& id) {
    if (GestorSndFis* s = Snd(); s && id > 0) s->StopStream(id);
}

void GestorMusica::Arranca() {
    // With the option off this returns before estado or stream change: actual stays chosen, and
    // SetMusicaActiva(true) can start it later.
    if (!g_Opciones || !g_Opciones->musicaJuego) return;
    GestorSndFis* s = Snd();
    if (actual >= 0 && size_t(actual) < entradas.size() && s)
        stream = s->PlayStream(entradas[size_t(actual)].fichero, g_Opciones->volMusicaJuego);
    else
        stream = 0;
    // In ESTADO_APAGADO the calls Update, PlayMusica, Para, SetMusicaActiva and Reset all return
    // without effect; Carga or a loaded game sets another state.
    if (stream == 0) {
        actual = -1;
        estado = ESTADO_APAGADO;
    }
}

void GestorMusica::Update() {
    const ServiciosSonidos& sv = GetServiciosSonidos();
    if (sv.IsCalibrando() || estado != ESTADO_ESCENARIO) return;
    int32_t e = sv.GetEscenarioVisorPrincipal();
    if (e < 0 || size_t(e) >= musicaEscenario.size()) return;
    int32_t m = musicaEscenario[size_t(e)];
    // Comparing pieces instead of scenarios lets the music run on when the viewer moves between
    // two scenarios that share a piece.
    if (m == actual) return;
    ParaStream(stream);
    stream = 0;
    actual = m;
    Arranca();
}

void GestorMusica::PlayMusica(const char* nombre) {
    if (estado != ESTADO_ESCENARIO && estado != ESTADO_PEDIDA) return;
    ParaStream(stream);
    stream = 0;
    actual = FindEntrada(nombre);
    marcaA = 0;
    marcaB = 1;
    valorC = -1;
    estado = ESTADO_PEDIDA;
    Arranca();
}

void GestorMusica::Para() {
    if (estado != ESTADO_ESCENARIO && estado != ESTADO_PEDIDA) return;
    ParaStream(stream);
    ParaStream(apartadaStream);
    stream = apartadaStream = -1;
    estado = ESTADO_PARADO;
}

void GestorMusica::SetMusicaActiva(bool activa) {
    if (estado != ESTADO_ESCENARIO && estado != ESTADO_PEDIDA) return;
    if (activa) {
        if (actual >= 0 && stream <= 0) Arranca();
        if (apartadaIndice >= 0 && apartadaStream <= 0 && g_Opciones && g_Opciones->musicaJuego) {
            // The set-aside piece is opened and paused at once, so it holds a stream again without
            // playing on.
            if (GestorSndFis* s = Snd(); s && size_t(apartadaIndice) < entradas.size() &&
                                         (apartadaStream = s->PlayStream(entradas[size_t(apartadaIndice)].fichero,
                                                                         g_Opciones->volMusicaJuego)) != 0)
                s->PausaStream(apartadaStream);
        }
    } else {
        // The indexes are kept while the streams go to 0, which is what lets a later call with
        // true open the same pieces again.
        ParaStream(stream);
        ParaStream(apartadaStream);
        stream = apartadaStream = 0;
    }
}

void GestorMusica::SetVolumen(float volumen) {
    GestorSndFis* s = Snd();
    if (!s) return;
    if (stream > 0) s->SetVolumenStream(stream, volumen);
    if (apartadaStream > 0) s->SetVolumenStream(apartadaStream, volumen);
}

// The piece table and the scenario map are not in the save. Carga must run before a load, or the
// bounds checks below turn every index into -1.
int GestorMusica::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    s->SerializaInt32(grabar, actual);
    s->SerializaInt32(grabar, stream);
    s->SerializaUint8(grabar, mundo);
    s->SerializaInt32(grabar, apartadaIndice);
    s->SerializaInt32(grabar, apartadaStream);
    s->SerializaUint8(grabar, apartadaMundo);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, peticiones);
    s->SerializaUint8(grabar, marcaA);
    s->SerializaUint8(grabar, marcaB);
    uint8_t relleno[2] = {0, 0};
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, valorC);
    if (!grabar) {
        // A stream id from the save is kept only if its world flag is set; otherwise it is
        // dropped.
        if (!mundo) stream = 0;
        if (!apartadaMundo) apartadaStream = 0;
        // Indexes from outside stay inside the table or become "none".
        if (actual >= int32_t(entradas.size()) || actual < -1) actual = -1;
        if (apartadaIndice >= int32_t(entradas.size()) || apartadaIndice < -1) apartadaIndice = -1;
        if (estado < ESTADO_APAGADO || estado > ESTADO_PEDIDA) estado = ESTADO_APAGADO;
    }
    return s->HayError() ? 1 : 0;
}
