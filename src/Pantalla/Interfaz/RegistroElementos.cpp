// The interface and the items panel: the elements the panels register for their pages, the
// interface's own requests for page 0, the active panel's page and the selected face's requests.
#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/Aleatorio.h"
#include "utils/ParametrosGlobales.h"

#include <cstdint>
#include <vector>

namespace {

// The mode buttons: camera, map, eye and help; 0 for mode 0.
int32_t ElementoDeModo(int32_t modo) {
    switch (modo) {
        case 1: return 87;
        case 2: return 88;
        case 3: return 82;
        case 4: return 106;
        default: return 0;
    }
}

// An idle wait of at least the minimum delay and at most 400 ticks.
int32_t RetardoOcioCara(int32_t minimo, Aleatorio* aleatorio) {
    // Without a generator the wait is exactly the minimum. A minimum of 50 gives a range of 351,
    // hence 50 to 400; one of 401 or more is returned unchanged, which also avoids a remainder by
    // zero.
    const int32_t r = aleatorio ? aleatorio->Next() : 0;
    const int32_t rango = 401 - minimo;
    return rango > 0 ? minimo + r % rango : minimo;
}

} // namespace

int GestorInterfaz::RegistraElemento(int32_t indicePanel, int32_t dueno, int32_t idElemento) {
    registros.push_back({indicePanel, dueno, idElemento});
    // Kept for the next LoadTerminal, which makes the registered elements; an items panel still
    // taking elements makes it now.
    if (terminal && terminal->IsCargado()) terminal->CreaElementoCodigo(indicePanel, dueno, idElemento);
    return 0;
}

void GestorInterfaz::RegistraPaginas() {
    // Starting from an empty list lets the pages be registered again without repeating earlier
    // entries.
    registros.clear();
    const bool enConsola = g_ParametrosGlobales && g_ParametrosGlobales->interfazConsolas;
    for (const auto& e : elementos) {
        // The list can hold other kinds of element, so only those that are a PanelMochila get a
        // page. The manager is set before RegistraPagina runs, so the panel already has it there.
        auto* p = dynamic_cast<PanelMochila*>(e.get());
        if (!p) continue;
        p->gestor = this;
        p->RegistraPagina();
        if (!enConsola)
            for (int32_t id : {79, 127, 128, 129, 130}) RegistraElemento(int32_t(p->indice), kDuenoMochila, id);
    }
    if (chusma) {
        chusma->gestor = this;
        chusma->RegistraPagina();
        if (!enConsola) RegistraElemento(int32_t(chusma->indice), kDuenoChusma, 80);
    }
    if (multiple) {
        multiple->gestor = this;
        multiple->RegistraPagina();
        if (!enConsola) RegistraElemento(int32_t(multiple->indice), kDuenoMultiple, 79);
    }
}

// Serves two callers: a new items panel gets the current mode's button, a tick gets only the
// change of mode. The buttons after that are added in both cases. modoAnterior moves only on a
// tick, so filling a new panel does not swallow a change still to be sent.
void GestorInterfaz::AnadeElementosModo(std::vector<ElementoPanel>& lista, bool paraTick) {
    if (!paraTick) {
        // A new items panel: the current mode's button marked, the previous mode left as it is.
        if (const int32_t actual = ElementoDeModo(modo))
            lista.push_back(ElementoPanel::Boton(actual, true, -1, false, true, false));
    } else if (modo != modoAnterior) {
        const int32_t anterior = ElementoDeModo(modoAnterior), actual = ElementoDeModo(modo);
        // Going from mode 1 to mode 2 unmarks 87 and marks 88, but while siguiendo is set 87 is
        // left as it was.
        if (anterior && !(modoAnterior == 1 && siguiendo))
            lista.push_back(ElementoPanel::Boton(anterior, true, -1, false, false, false));
        if (actual) lista.push_back(ElementoPanel::Boton(actual, true, -1, false, true, false));
    }
    lista.push_back(ElementoPanel::Boton(105, modo == 2, -1, false, false, false));
    bool enUso = false, todosSuenan = true;
    for (const auto& l : lotes)
        if (l->GetNumOrdenes() > 0) {
            enUso = true;
            todosSuenan = todosSuenan && l->IsReproduciendo();
        }
    lista.push_back(ElementoPanel::Boton(134, enUso, -1, false, enUso && todosSuenan, false));
    int32_t escenario = -1;
    float destino[3] = {};
    const bool objetivo = GetObjetivoFlecha(escenario, destino);
    lista.push_back(ElementoPanel::Boton(83, objetivo, -1, false, false, !(objetivo && subInterfazActiva)));
    lista.push_back(ElementoPanel::Boton(84, g_Coleccionario && g_Coleccionario->HasTrozos(), -1, false, false, false));
    if (paraTick) modoAnterior = modo;
}

void GestorInterfaz::EnviaElementosPanel() {
    if (!terminal || !subInterfazActiva) return;
    ElementoPanel registrosPanel[SubInterfaz::kMaxElementos];
    int32_t n = 0;
    subInterfazActiva->GetElementos(n, registrosPanel);
    // A count outside the range is sent as an empty page.
    if (n < 0 || n > SubInterfaz::kMaxElementos) n = 0;
    terminal->ActualizaPagina(int32_t(subInterfazActiva->indice), registrosPanel, n);
}

// Needs an active sub-interface. The face's state is packed into seven words and compared with the
// last one sent, to choose between the base sequence, the event sequence or nothing. When nothing
// is chosen the sent state stays as it was, so a postponed change is still seen as a change on the
// next tick.
void GestorInterfaz::PasoEstadoCara() {
    EstadoCara c;
    subInterfazActiva->GetEstadoCara(c);
    if (g_SupraInterfaz && g_SupraInterfaz->secuencias3d)
        g_SupraInterfaz->secuencias3d->SetNivelVida(c.clave, c.indiceSecuencia);
    // The fifth word packs two bytes, byteBase low and byteUnaVez above it: 1 and 1 give 257. The
    // shift by 8 below reads the second one back from the sent state.
    const int32_t estado[7] = {c.clave,
                               c.secuenciaBase,
                               c.secuenciaEvento,
                               c.indiceSecuencia,
                               int32_t(c.byteBase) | int32_t(c.byteUnaVez) << 8,
                               c.retardoMinimo,
                               c.largoEvento};
    for (int32_t i = 0; i < 7; ++i) estadoCara[i] = estado[i];
    const int32_t* enviado = estadoCaraEnviado;
    const bool unaVez = c.byteUnaVez != 0, unaVezEnviado = ((enviado[4] >> 8) & 0xff) != 0;
    const bool base = c.secuenciaBase != -1, evento = c.secuenciaEvento != -1;
    enum { kNada, kBase, kEvento } forma = kNada;
    // With the same face and base, an unchanged event is repeated once the idle wait is over. A
    // changed one goes out at once if it is one-shot and otherwise waits for the count to reach 0.
    if (estado[0] == enviado[0] && estado[1] == enviado[1]) {
        if (estado[2] == enviado[2]) {
            if (cuentaOcio == 0 && evento) forma = kEvento;
        } else if (unaVez || cuentaOcio == 0) {
            // After a one-shot event the face goes back to its base before an ordinary event can
            // play.
            if (unaVezEnviado && !unaVez)
                forma = base ? kBase : kNada;
            else if (evento)
                forma = kEvento;
        }
    } else if (unaVez) {
        // A new face or base shows a one-shot event straight away; otherwise the base goes first.
        if (evento) forma = kEvento;
    } else if (base) {
        forma = kBase;
    }
    // The idle wait stops at 0: an event waits no longer once it is over.
    if (cuentaOcio > 0) --cuentaOcio;
    if (forma == kNada) return;
    int32_t peticion[8];
    if (forma == kBase) {
        const int32_t p[8] = {c.clave, c.secuenciaBase, 1, 0, c.byteBase, -1, 0, 0};
        for (int32_t i = 0; i < 8; ++i) peticion[i] = p[i];
        cuentaOcio = RetardoOcioCara(c.retardoMinimo, aleatorio.get());
    } else {
        // The event request also carries the base sequence, where the base request has -1.
        const int32_t p[8] = {c.clave, c.secuenciaEvento, 0, 0, c.byteUnaVez, c.secuenciaBase, 1, 0};
        for (int32_t i = 0; i < 8; ++i) peticion[i] = p[i];
        // A one-shot event holds the count for its own length less two ticks, the others for a
        // random idle wait. A length of 1 would give -1, which is raised to 0 below.
        cuentaOcio = unaVez ? c.largoEvento - 2 : RetardoOcioCara(c.retardoMinimo, aleatorio.get());
    }
    if (cuentaOcio < 0) cuentaOcio = 0;
    if (terminal) terminal->Notifica(0, 124, kEventoCara, peticion);
    // Recorded even without a terminal, so the same state is not taken as new on the next tick.
    for (int32_t i = 0; i < 7; ++i) estadoCaraEnviado[i] = estado[i];
}
