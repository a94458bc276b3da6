// The key mapping.
#include "Sonido/MapeadorInput.h"

#include "Plataforma/Entrada.h"
#include "Sonido/ServiciosInput.h"
#include "utils/DispositivoJoystick.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns input events into lists of actions and tells which actions are held down. Loading builds
// two linked tables: the bindings of each action, and for each key row the actions it takes part
// in. TraduceMensaje goes from the event to a row, from the row to its actions, and keeps those
// with a binding that ends in that key and whose other keys are held. The translated event carries
// only the index of its list, which GetListaAcciones resolves. Held keys are read from teclado_,
// botonesRaton_ and the joystick, so these have to be up to date before a translation.
constexpr const char* kPrefijos[3] = {"KEY_", "JOY_", "MOU_"};

// Rows of the mouse keys.
enum {
    // These values index teclas_, since TeclaDeEvento returns them as rows, so they have to match
    // the positions in the table that TablaTeclasMapeo gives.
    FILA_BLEFT = 71,
    FILA_DOBLE_BLEFT = 72,
    FILA_BRIGHT = 73,
    FILA_DOBLE_BRIGHT = 74,
    FILA_RUP = 75,
    FILA_RDOWN = 76,
    FILA_UBRIGHT = 77,
    FILA_UBLEFT = 78,
    FILA_PRIMER_JOY = 79,
};

bool Contiene(const int32_t* v, int n, int32_t x) { return std::find(v, v + n, x) != v + n; }

} // namespace

MapeadorInput::MapeadorInput() { acciones_.resize(kNumAccionesInput); }

// Empties the whole mapping. Carga calls it before reading, so a file that cannot be read leaves
// no old bindings behind.
void MapeadorInput::Prepara() {
    cargado_ = false;
    acciones_.assign(kNumAccionesInput, {});
    teclas_ = TablaTeclasMapeo();
    teclado_ = ConjuntoFlags();
    teclado_.Init();
    botonesRaton_ = ConjuntoFlags();
    botonesRaton_.Init();
    listas_.clear();
    numListas_ = 0;
}

int MapeadorInput::Carga() {
    Prepara();
    int r = LeeFichero("MAPEADOINPUT.MSB");
    if (r != 0) return r;
    listas_.resize(10);
    cargado_ = true;
    return 0;
}

int MapeadorInput::LeeFichero(const char* nombre) {
    if (!g_ParserMsb || !g_GestorFicheros || !nombre) return kErrorSinFichero;
    // The player's copy first. One that does not read as a mapping is reported and the default
    // copy is used, so that a broken file cannot keep the game from starting.
    std::string rutas[2] = {std::string("OUTPUT\\") + nombre, std::string("DATA\\INTERFAZ\\") + nombre};
    int resultado = kErrorSinFichero;
    for (const std::string& ruta : rutas) {
        if (g_GestorFicheros->GetTamano(ruta.c_str()) < 0) continue;
        std::vector<EntradaMapeo> entradas;
        resultado = LeeEntradas(ruta.c_str(), entradas);
        // The first file that reads as a mapping decides the result: an error from its actions is
        // returned without trying the next path.
        if (resultado == 0) return CargaEntradas(entradas);
        std::fprintf(stderr, "kstv2: %s is not a key mapping\n", ruta.c_str());
        MuestraAviso(FormatoAviso("NMAP", "%s no es una configuraci\xF3n de teclas"), ruta.c_str());
    }
    return resultado;
}

int MapeadorInput::LeeEntradas(const char* ruta, std::vector<EntradaMapeo>& entradas) {
    entradas.clear();
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta, nullptr);
    if (!doc) return kErrorFormato;
    const NodoMsb* raiz = doc->GetRaiz();
    const NodoMsb* seccion = raiz ? raiz->FindTag("MAPEADO_JVKEYS") : nullptr;
    if (!seccion) {
        g_ParserMsb->FreeDocumento(doc);
        return kErrorFormato;
    }
    for (int32_t i = 0; i < seccion->GetNumElementos(); ++i) {
        // ( ACTION ( KEY KEY ... ) ); anything else is left out.
        const NodoMsb* e = seccion->GetElemento(i);
        if (!e || e->GetNumElementos() != 2) continue;
        const char* accion = e->GetElemento(0)->GetCadena();
        const NodoMsb* teclas = e->GetElemento(1);
        if (!accion) continue;
        EntradaMapeo m;
        m.accion = accion;
        for (int32_t k = 0; k < teclas->GetNumElementos(); ++k) {
            // An element that is no text becomes an empty name, which BuscaTecla rejects, so the
            // whole binding is left out later instead of losing one key.
            const char* t = teclas->GetElemento(k)->GetCadena();
            m.teclas.push_back(t ? t : "");
        }
        entradas.push_back(std::move(m));
    }
    g_ParserMsb->FreeDocumento(doc);
    return 0;
}

int MapeadorInput::CargaEntradas(const std::vector<EntradaMapeo>& entradas) {
    Prepara();
    for (const EntradaMapeo& e : entradas) {
        int error = 0;
        int accion = FindAccionInputEx(e.accion.c_str(), "MAPEADOINPUT.MSB", error);
        if (error != 0) return error;
        if (accion == kAccionInputNinguna) continue;
        // A binding with an unknown key, or with more keys than a combination holds, is left out
        // whole: dropping one of its keys would change what triggers it.
        Binding b;
        bool valido = !e.teclas.empty() && e.teclas.size() <= size_t(kMaxTeclasBinding);
        for (size_t i = 0; valido && i < e.teclas.size(); ++i) {
            int fila = BuscaTecla(e.teclas[i].c_str());
            if (fila < 0)
                valido = false;
            else
                b.teclas[b.numTeclas++] = fila;
        }
        if (!valido) continue;
        acciones_[size_t(accion)].push_back(b);
        for (int i = 0; i < b.numTeclas; ++i) {
            // Every key of the binding is linked to the action, not just the last one. The check
            // for a repeat matters when two bindings share a key: listed twice, the action would
            // be visited twice by TraduceMensaje. A full row takes no more actions.
            Tecla& t = teclas_[size_t(b.teclas[i])];
            if (!Contiene(t.acciones, t.numAcciones, accion) && t.numAcciones < kMaxAccionesTecla)
                t.acciones[t.numAcciones++] = accion;
        }
    }
    CalculaExcluidas();
    listas_.resize(10);
    cargado_ = true;
    return 0;
}

int MapeadorInput::BuscaTecla(const char* nombre) const {
    if (!nombre || std::strlen(nombre) < 4) return -1;
    // d is both the index of the prefix and the device number compared with t.dispositivo, so the
    // order of kPrefijos has to follow the device values.
    for (int d = 0; d < 3; ++d) {
        bool prefijo = true;
        for (int i = 0; i < 4; ++i)
            if (MinusculaAscii(nombre[i]) != MinusculaAscii(kPrefijos[d][i])) prefijo = false;
        if (!prefijo) continue;
        for (const Tecla& t : teclas_)
            if (t.dispositivo == d && IgualTextoSinCaso(t.nombre.c_str(), nombre + 4)) return t.indice;
        return -1;
    }
    return -1;
}

// Gives each binding the keys that must not be held with it: the extra keys of longer bindings
// that contain all of its own. If one action has A and another has SHIFT A, the first excludes
// SHIFT, so Shift+A triggers the second alone. It compares all bindings with one another and so
// runs after the last is loaded.
void MapeadorInput::CalculaExcluidas() {
    for (auto& bindings : acciones_)
        for (Binding& b : bindings) {
            b.excluidas.clear();
            for (const auto& otros : acciones_)
                for (const Binding& c : otros) {
                    if (c.numTeclas <= b.numTeclas) continue;
                    bool contiene = true;
                    for (int i = 0; i < b.numTeclas; ++i)
                        if (!Contiene(c.teclas, c.numTeclas, b.teclas[i])) contiene = false;
                    if (!contiene) continue;
                    for (int i = 0; i < c.numTeclas; ++i) {
                        int32_t k = c.teclas[i];
                        if (Contiene(b.teclas, b.numTeclas, k) || teclas_[size_t(k)].sinEstado) continue;
                        if (std::find(b.excluidas.begin(), b.excluidas.end(), k) != b.excluidas.end()) continue;
                        if (int(b.excluidas.size()) < kMaxExcluidas) b.excluidas.push_back(k);
                    }
                }
        }
}

bool MapeadorInput::TeclaPulsada(int fila) const {
    const Tecla& t = teclas_[size_t(fila)];
    switch (t.dispositivo) {
        case TECLADO: return teclado_.Test(t.codigo);
        case JOY: return g_DispositivoJoystick && g_DispositivoJoystick->IsBoton(t.codigo);
        // The limit keeps the shift within the 32 bits of the mask; code 1 tests bit value 2.
        case MOUSE: return t.codigo < 32 && botonesRaton_.TestBits(1u << t.codigo);
        default: return false;
    }
}

// Tests all keys but the last, which the caller has already matched with the event. Keys without a
// state cannot be asked for and are passed over.
bool MapeadorInput::Combinacion(const Binding& b, int disparo) const {
    for (int i = 0; i + 1 < b.numTeclas; ++i) {
        int k = b.teclas[i];
        if (k == disparo || teclas_[size_t(k)].sinEstado) continue;
        if (!TeclaPulsada(k)) return false;
    }
    for (int32_t k : b.excluidas)
        if (TeclaPulsada(k)) return false;
    // Shift+Alt combinations belong to the developer hotkeys.
    if (GetServiciosInput() && GetServiciosInput()->IsModoDesarrollo() && teclado_.Test(VK_SHIFT) &&
        teclado_.Test(VK_MENU))
        return false;
    return true;
}

int MapeadorInput::TeclaDeEvento(const EventoInput& e) const {
    switch (e.tipo) {
        case EVT_TECLA_ABAJO:
            // A key press counts only when the low byte of b is zero; others map to no row.
            if ((e.b & 0xFF) != 0) return -1;
            for (const Tecla& t : teclas_)
                if (t.dispositivo == TECLADO && t.codigo == uint32_t(e.a)) return t.indice;
            return -1;
        case EVT_IZQ_ABAJO: return FILA_BLEFT;
        case EVT_DCHO_ABAJO: return FILA_BRIGHT;
        case EVT_IZQ_ARRIBA: return FILA_UBLEFT;
        case EVT_DCHO_ARRIBA: return FILA_UBRIGHT;
        case EVT_IZQ_DOBLE: return FILA_DOBLE_BLEFT;
        case EVT_DCHO_DOBLE: return FILA_DOBLE_BRIGHT;
        // The division counts whole steps of 120: 240 gives 2 and turns up, -120 gives -1 and
        // turns down.
        case EVT_RUEDA: return e.c / 120 >= 1 ? FILA_RUP : FILA_RDOWN;
        case EVT_USUARIO_PULSA: {
            // Joystick rows arrive shifted by 65457: a value of 65536 gives row 79, the first one
            // accepted. The 64-bit subtraction cannot overflow for a very negative value.
            int64_t fila = int64_t(e.a) - 65457;
            return fila >= FILA_PRIMER_JOY && fila < kNumTeclas ? int(fila) : -1;
        }
        default: return -1;
    }
}

// evento and resultado have to be different objects, since resultado is cleared before evento is
// read. Callers go by the return value: when no action matches, resultado already has the type
// EVT_ACCIONES but its list does not count.
bool MapeadorInput::TraduceMensaje(const EventoInput& evento, EventoInput& resultado) {
    if (g_ParametrosGlobales && g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0) != 0)
        return false;
    resultado.tipo = 0;
    if (teclas_.empty()) return false;
    int tecla = TeclaDeEvento(evento);
    if (tecla < 0 || teclas_[size_t(tecla)].sinDisparo) return false;
    // numListas_ grows only on success, so a slot that got no action is used again. Growing the
    // vector can move the lists, so a pointer from GetListaAcciones should not be kept across
    // translations.
    if (numListas_ >= int(listas_.size())) listas_.resize(listas_.size() + 10);
    ListaAcciones& lista = listas_[size_t(numListas_)];
    lista.numAcciones = 0;
    resultado = EventoInput();
    resultado.tipo = EVT_ACCIONES;
    resultado.a = numListas_;
    const Tecla& t = teclas_[size_t(tecla)];
    // Shift, Control and Alt as the event saw them also count as held: a combination typed within
    // one frame is released before the state copies the held keys.
    const uint32_t sostenidas = teclado_.GetBits();
    if (evento.modificadores & MOD_SHIFT) teclado_.Set(VK_SHIFT, true);
    if (evento.modificadores & MOD_CONTROL) teclado_.Set(VK_CONTROL, true);
    if (evento.modificadores & MOD_ALT) teclado_.Set(VK_MENU, true);
    for (int i = 0; i < t.numAcciones; ++i) {
        int accion = t.acciones[i];
        for (const Binding& b : acciones_[size_t(accion)]) {
            // With a binding CONTROL S, pressing Control also visits the action, as its row is
            // linked to it, but is rejected here because S is the last key. Pressing S with
            // Control held passes. The order of keys in the file thus decides which one triggers.
            if (b.numTeclas == 0 || b.teclas[b.numTeclas - 1] != tecla || !Combinacion(b, tecla)) continue;
            if (lista.numAcciones < 20) lista.acciones[lista.numAcciones++] = accion;
        }
    }
    // Puts back the held keys, so the event's modifiers count for this translation only.
    teclado_.SetTodos(sostenidas);
    if (lista.numAcciones == 0) return false;
    ++numListas_;
    return true;
}

const ListaAcciones* MapeadorInput::GetListaAcciones(int indice) const {
    return indice >= 0 && indice < numListas_ ? &listas_[size_t(indice)] : nullptr;
}

bool MapeadorInput::IsAccionEnEvento(int accion, const EventoInput& evento) const {
    if (evento.tipo != EVT_ACCIONES) return false;
    const ListaAcciones* l = GetListaAcciones(evento.a);
    return l && Contiene(l->acciones, l->numAcciones, accion);
}

// Asks for the state of all keys of a binding, the last one included, and one fulfilled binding is
// enough. A key without a state makes its binding fail here, while Combinacion passes over it, so
// such bindings act through events alone.
bool MapeadorInput::IsAccionActiva(int accion) const {
    if (accion < 0 || accion >= kNumAccionesInput) return false;
    for (const Binding& b : acciones_[size_t(accion)]) {
        bool activa = b.numTeclas > 0;
        for (int i = 0; activa && i < b.numTeclas; ++i)
            activa = !teclas_[size_t(b.teclas[i])].sinEstado && TeclaPulsada(b.teclas[i]);
        for (size_t i = 0; activa && i < b.excluidas.size(); ++i) activa = !TeclaPulsada(b.excluidas[i]);
        if (activa) return true;
    }
    return false;
}

// Gives the keys of the first binding, separated by blanks and without the device prefix. The
// buffer ends in a zero after each piece, and a text that does not fit is cut at tamano - 1
// characters. An unbound or invalid action gives an empty text, without quotes.
void MapeadorInput::GetTextoAccion(int accion, char* buffer, int tamano, bool comillas) const {
    if (!buffer || tamano <= 0) return;
    buffer[0] = '\0';
    if (accion < 0 || accion >= kNumAccionesInput || acciones_[size_t(accion)].empty()) return;
    size_t n = 0, max = size_t(tamano) - 1;
    auto anade = [&](const char* s) {
        while (*s && n < max) buffer[n++] = *s++;
        buffer[n] = '\0';
    };
    const Binding& b = acciones_[size_t(accion)].front();
    if (comillas) anade("'");
    for (int i = 0; i < b.numTeclas; ++i) {
        if (i > 0) anade(" ");
        anade(teclas_[size_t(b.teclas[i])].nombre.c_str());
    }
    if (comillas) anade("'");
}
