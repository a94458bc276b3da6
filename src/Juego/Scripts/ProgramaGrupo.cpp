// A script group's own program: compiling its commands, resolving labels and walking the
// commands that take no time.
#include "Juego/Scripts/ProgramaGrupo.h"

#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// Compiles the list of a group's commands into objects held in order, then walks them by index.
// Load splits the list, CompilaComando builds one object per command, and Load then turns each
// label into an index, so it must succeed before the walk starts. Avanza runs jumps and viewer
// commands at once and stops at the first command its caller must handle; Siguiente and ActivaOn
// move on from there, sharing one return stack. The getters read the command at an index after
// checking its type. The position of a word in this table is its CG_ type, so the order of both
// must match.
const char* const kPalabrasComando[kNumComandosGrupo] = {
    "GOTO",
    "GOSUB",
    ":",
    "//",
    "RETURN",
    "ESPERAR_TIEMPO",
    "ESPERAR_INFINITO",
    "ESPERAR_CONDICION",
    "LANZAR_SCRIPT",
    "FINALIZAR_SCRIPT",
    "LANZAR_EVENTO",
    "ON_GOTO",
    "ON_GOSUB",
    "FIN",
    "BREAKPOINT",
    "GLOG",
    "ACTIVA_FLAGS",
    "DESACTIVA_FLAGS",
    "ENGANCHA_VISOR_EN_BICHO",
    "CENTRA_VISOR_EN_POS",
    "DESENGANCHA_VISOR",
    "SET_FORMATO_VISORES",
    "SET_ZOOM_VISOR",
    "SET_NEXT_CAMARA_VISOR",
    "SET_PREV_CAMARA_VISOR",
    "SET_FLAG_INTENDENCIA",
    "NOTIFICA_APLICACION",
    "ELIMINA_ON_GOTOGOSUB",
};

VisoresGrupo gVisoresNeutros;
// Starts at the neutral object and goes back to it on null, so GetVisoresGrupo can always
// dereference it.
VisoresGrupo* gVisoresGrupo = &gVisoresNeutros;

// A mark is a childless element whose text is exactly "!"; an element with children never
// separates commands.
bool EsMarcaOrden(const NodoMsb* n) {
    return n && n->GetNumElementos() == 0 && n->GetCadena() && std::strcmp(n->GetCadena(), "!") == 0;
}

void Texto32(const NodoMsb* n, char (&destino)[32]) {
    // Zeroed first, so that a null node leaves an empty string.
    std::memset(destino, 0, sizeof destino);
    if (n) n->CopyCadena(destino, int32_t(sizeof destino));
}

// The first four characters, the first in the highest byte.
uint32_t CodigoEvento(const NodoMsb* n) {
    char t[8] = {};
    if (n) n->CopyCadena(t, int32_t(sizeof t));
    uint32_t c = 0;
    // The cast to uint8_t keeps a character above 127 from spreading its sign bits over the
    // others. "ABCD" gives 0x41424344, and a shorter "AB" gives 0x41420000 because the buffer
    // starts zeroed.
    for (int i = 0; i < 4; i++) c |= uint32_t(uint8_t(t[i])) << (24 - 8 * i);
    return c;
}

// A list of flag names, or one name.
int FlagsDeNodo(const NodoMsb* n, uint32_t& mascara, const char* nombre, GrupoScript* grupo) {
    // Returns 0 on success and 1 on failure, so a missing node counts as an error. Flags are added
    // to mascara with OR; bits already there stay.
    if (!n) return 1;
    if (n->GetNumElementos() > 0) return LoadFlagsNombres(n, mascara, nombre, grupo);
    char t[32];
    Texto32(n, t);
    // Tested before the group is asked, so this name works even with a null group.
    if (IgualTextoSinCaso(t, "TODOS_MIEMBROS_MUERTOS")) {
        mascara |= TODOS_MIEMBROS_MUERTOS;
        return 0;
    }
    // A mask of 0 stands for an unknown name, which is why it is reported as a failure below.
    const uint32_t m = grupo ? grupo->GetMascaraFlag(t) : 0;
    mascara |= m;
    return m ? 0 : 1;
}

} // namespace

VisoresGrupo& GetVisoresGrupo() { return *gVisoresGrupo; }
// Only the pointer is kept: the object must outlive its use here, or be replaced by passing null.
void SetVisoresGrupo(VisoresGrupo* visores) { gVisoresGrupo = visores ? visores : &gVisoresNeutros; }

const char* NombreComandoGrupo(int32_t tipo) {
    return tipo >= 0 && tipo < kNumComandosGrupo ? kPalabrasComando[tipo] : "DESCONOCIDO";
}

// Drops the commands and the walking state but keeps the group and the name, which Load sets
// again. Every pointer handed out by Get or GetCriterio is dead after this.
void ProgramaGrupo::Free() {
    ordenes.clear();
    cargado = 0;
    contadorDisparosMata = 0;
    profundidad = 0;
    std::memset(pila, 0, sizeof pila);
}

// Returns 0 on success and 1 on failure. Every failure leaves the program without commands and
// with cargado at 0, since cargado is set only at the very end; Avanza then gives -1.
int ProgramaGrupo::Load(GrupoScript* grupoNuevo, const NodoMsb* nodo, const char* nombreGrupo) {
    Free();
    grupo = grupoNuevo;
    // Set before anything can fail, because the error messages use it. The given name wins, then
    // the group's own, then an empty one.
    std::snprintf(nombre, sizeof nombre, "%s", nombreGrupo ? nombreGrupo : grupo ? grupo->GetNombre() : "");
    const NodoMsb* lista = nodo ? nodo->FindTag("ORDENES") : nullptr;
    if (!lista) {
        std::fprintf(stderr, "group %s: the group program has no ORDENES\n", nombre);
        return 1;
    }
    contadorDisparosMata = nodo->GetIntTag("CONTADOR_DISPAROS_MATA", 0);
    const int32_t n = lista->GetNumElementos();
    int32_t inicio = -1;
    // The loop runs one step past the last element so that the end of the list closes the last
    // command. With the elements ! GOTO A ! FIN, n is 5: the mark at 3 compiles 1 to 3, and e = 5
    // compiles 4 to 5. Elements before the first mark are skipped, as inicio is still -1.
    for (int32_t e = 0; e <= n; e++) {
        if (e < n && !EsMarcaOrden(lista->GetElemento(e))) continue;
        if (inicio >= 0 && CompilaComando(lista, inicio, e, GetNumOrdenes()) != 0) {
            ordenes.clear();
            return 1;
        }
        inicio = e + 1;
    }
    // A closing FIN is always added, so the program has at least one command and a label at the
    // very end still has a command after it.
    ordenes.push_back(std::make_unique<ComandoGrupo>(CG_FIN));
    // Labels: unique, then every jump takes the command after its label.
    for (size_t a = 0; a < ordenes.size(); a++) {
        // Compared without regard to case, as the jumps are, so "Bucle" and "BUCLE" clash.
        if (ordenes[a]->tipo != CG_ETIQUETA) continue;
        const char* na = static_cast<const ComandoTextoGrupo&>(*ordenes[a]).texto;
        for (size_t b = a + 1; b < ordenes.size(); b++) {
            if (ordenes[b]->tipo == CG_ETIQUETA &&
                IgualTextoSinCaso(na, static_cast<const ComandoTextoGrupo&>(*ordenes[b]).texto)) {
                std::fprintf(stderr, "group %s, command %d: the label %s is defined twice\n", nombre, int(b), na);
                ordenes.clear();
                return 1;
            }
        }
    }
    for (size_t a = 0; a < ordenes.size(); a++) {
        if (!EsSalto(int32_t(a))) continue;
        auto& s = static_cast<ComandoSaltoGrupo&>(*ordenes[a]);
        s.destino = -1;
        for (size_t b = 0; b < ordenes.size(); b++) {
            if (ordenes[b]->tipo == CG_ETIQUETA &&
                IgualTextoSinCaso(s.etiqueta, static_cast<const ComandoTextoGrupo&>(*ordenes[b]).texto)) {
                // The label itself is skipped. For a label at 3 the destination is 4, which exists
                // at the latest as the added FIN.
                s.destino = int32_t(b) + 1;
                break;
            }
        }
        if (s.destino < 0) {
            std::fprintf(stderr, "group %s, command %d: unknown label %s\n", nombre, int(a), s.etiqueta);
            ordenes.clear();
            return 1;
        }
    }
    cargado = 1;
    return 0;
}

// Compiles the elements from desde up to but not including hasta: the word first, then the
// arguments from 1 to k - 1. Adds exactly one command on success and none on failure, which keeps
// indice equal to the position the command will take.
int ProgramaGrupo::CompilaComando(const NodoMsb* lista, int32_t desde, int32_t hasta, int32_t indice) {
    const int32_t k = hasta - desde;
    // Null for an argument that was not given, which is how the optional ones are detected; entero
    // turns that into 0.
    auto arg = [&](int32_t j) { return j >= 1 && j < k ? lista->GetElemento(desde + j) : nullptr; };
    auto entero = [&](int32_t j) { return arg(j) ? arg(j)->GetInt() : 0; };
    auto falla = [&](const char* que) {
        std::fprintf(stderr, "group %s, command %d: %s\n", nombre, int(indice), que);
        return 1;
    };
    if (k <= 0) return falla("a command without its word");
    char palabra[32];
    Texto32(lista->GetElemento(desde), palabra);
    int32_t tipo = -1;
    for (int32_t t = 0; t < kNumComandosGrupo; t++) {
        if (IgualTextoSinCaso(palabra, kPalabrasComando[t])) tipo = t;
    }
    if (tipo < 0) {
        std::fprintf(stderr, "group %s, command %d: unknown command %s\n", nombre, int(indice), palabra);
        return 1;
    }
    // These take no argument and leave before the check below; further elements, such as the text
    // of a comment, are ignored.
    switch (tipo) {
        case CG_COMENTARIO:
        case CG_RETURN:
        case CG_ESPERAR_INFINITO:
        case CG_FIN:
        case CG_BREAKPOINT: ordenes.push_back(std::make_unique<ComandoGrupo>(tipo)); return 0;
        default: break;
    }
    if (k < 2) return falla("a command without its argument");
    switch (tipo) {
        case CG_GOTO:
        case CG_GOSUB:
        case CG_ON_GOTO:
        case CG_ON_GOSUB: {
            auto c = std::make_unique<ComandoSaltoGrupo>(tipo);
            Texto32(arg(1), c->etiqueta);
            // The condition is optional for a jump; without one, GOTO and GOSUB always jump.
            if (const NodoMsb* cond = arg(2)) {
                CondicionGrupo* leida = nullptr;
                const int r = LoadCondicionGrupo(cond, 1, leida, nombre, grupo);
                // Handed over before the result is checked, so a failed read does not leave the
                // condition without an owner.
                c->condicion.reset(leida);
                if (r != 0) return falla("a condition that cannot be read");
            }
            ordenes.push_back(std::move(c));
            return 0;
        }
        case CG_ETIQUETA:
        case CG_GLOG:
        case CG_SET_FLAG_INTENDENCIA:
        case CG_NOTIFICA_APLICACION:
        case CG_ELIMINA_ON_GOTOGOSUB: {
            auto c = std::make_unique<ComandoTextoGrupo>(tipo);
            Texto32(arg(1), c->texto);
            ordenes.push_back(std::move(c));
            return 0;
        }
        case CG_ESPERAR_TIEMPO:
        case CG_ESPERAR_CONDICION: {
            auto c = std::make_unique<ComandoEsperaGrupo>(tipo);
            if (tipo == CG_ESPERAR_TIEMPO) {
                c->ticks = entero(1);
            } else {
                CondicionGrupo* leida = nullptr;
                const int r = LoadCondicionGrupo(arg(1), 1, leida, nombre, grupo);
                c->condicion.reset(leida);
                // Unlike a jump, a wait for a condition cannot do without one, so a null condition
                // fails too.
                if (r != 0 || !leida) return falla("a condition that cannot be read");
            }
            ordenes.push_back(std::move(c));
            return 0;
        }
        case CG_LANZAR_SCRIPT:
        case CG_FINALIZAR_SCRIPT: {
            auto c = std::make_unique<ComandoScriptGrupo>(tipo);
            // FINALIZAR_SCRIPT has its criterion as first argument; LANZAR_SCRIPT has the script
            // name there, then the criterion, then the options.
            const NodoMsb* criterio = arg(1);
            if (tipo == CG_LANZAR_SCRIPT) {
                char script[32];
                Texto32(arg(1), script);
                // The name becomes a number here, so the group must already know its scripts when
                // the program is loaded.
                c->script = grupo ? grupo->GetNumScript(script) : -1;
                if (c->script < 0) return falla("LANZAR_SCRIPT names no script of the group");
                criterio = arg(2);
                if (const NodoMsb* opciones = arg(3)) {
                    c->usarCriselbiScriptSino = opciones->GetBoolTag("USAR_CRISELBI_SCRIPT_SINO", false) ? 1 : 0;
                    c->aTodaCosta = opciones->GetBoolTag("EJECUTAR_SCRIPT_A_TODA_COSTA", false) ? 1 : 0;
                }
            }
            // LANZAR_SCRIPT may go without a criterion, and GetCriterio then gives null;
            // FINALIZAR_SCRIPT is refused below in that case.
            if (criterio && CriterioSeleccion::Load(criterio, true, c->criterio, "SCRIPT_DE_GRUPO", nombre) != 0)
                return falla("a selection criterion that cannot be read");
            if (tipo == CG_FINALIZAR_SCRIPT && !c->criterio) return falla("FINALIZAR_SCRIPT without its criterion");
            ordenes.push_back(std::move(c));
            return 0;
        }
        case CG_LANZAR_EVENTO:
        case CG_ACTIVA_FLAGS:
        case CG_DESACTIVA_FLAGS: {
            // One field serves both uses: an event code for LANZAR_EVENTO, a mask for the flag
            // commands. GetEvento and GetFlags check the type to keep them apart.
            auto c = std::make_unique<ComandoValorGrupo>(tipo);
            if (tipo == CG_LANZAR_EVENTO)
                c->valor = CodigoEvento(arg(1));
            else if (FlagsDeNodo(arg(1), c->valor, nombre, grupo) != 0)
                return falla("an unknown group flag");
            ordenes.push_back(std::move(c));
            return 0;
        }
        default: break;
    }
    // The viewer commands.
    auto c = std::make_unique<ComandoVisorGrupo>(tipo);
    const bool dos = tipo == CG_ENGANCHA_VISOR_EN_BICHO || tipo == CG_CENTRA_VISOR_EN_POS || tipo == CG_SET_ZOOM_VISOR;
    // The word counts in k, so two arguments need k to be at least 3.
    if (dos && k < 3) return falla("a viewer command without its second argument");
    // The single argument is a layout here and a viewer number in the other viewer commands.
    if (tipo == CG_SET_FORMATO_VISORES)
        c->formato = entero(1);
    else
        c->visor = entero(1);
    if (tipo == CG_ENGANCHA_VISOR_EN_BICHO) {
        Texto32(arg(2), c->bicho.nombre);
        // The creature is looked up while compiling, so a name that does not resolve at that
        // moment makes the whole load fail.
        if (!c->bicho.nombre[0] || c->bicho.Resolve() != 0) return falla("no creature of that name");
    } else if (tipo == CG_CENTRA_VISOR_EN_POS) {
        if (LoadPosScript(arg(2), 1, c->posicion, c->poligono, nombre, true) != 0)
            return falla("a position that cannot be read");
    } else if (tipo == CG_SET_ZOOM_VISOR) {
        c->zoom = arg(2) ? arg(2)->GetFloat() : 0.0f;
    }
    ordenes.push_back(std::move(c));
    return 0;
}

// Stops at the first command that fails and passes on its code; the commands after it are then not
// resolved.
int ProgramaGrupo::Resuelve() {
    for (auto& o : ordenes) {
        if (const int r = o->Resuelve()) return r;
    }
    return 0;
}

ComandoGrupo* ProgramaGrupo::Get(int32_t i) const {
    return i >= 0 && i < GetNumOrdenes() ? ordenes[size_t(i)].get() : nullptr;
}

// Starts at i itself, not after it, and carries out commands until one needs the caller, whose
// index it returns. Gives -1 for an empty program or too many steps, and the index of the closing
// FIN when the position falls outside the program.
int32_t ProgramaGrupo::Avanza(int32_t i) {
    if (ordenes.empty()) return -1;
    const int32_t fin = GetNumOrdenes() - 1;
    int32_t a = i;
    for (int32_t pasos = 0;; pasos++) {
        // Bounds a loop that never reaches a wait, such as a label A followed by GOTO A. Viewer
        // changes made during those steps are not undone.
        if (pasos >= kMaxPasosInstantaneos) {
            std::fprintf(stderr, "group %s: the group program runs round its jumps without waiting; it fails\n",
                         nombre);
            return -1;
        }
        const ComandoGrupo* c = Get(a);
        if (!c) return fin;
        VisoresGrupo& v = GetVisoresGrupo();
        switch (c->tipo) {
            case CG_GOTO:
            case CG_GOSUB: {
                const auto& s = static_cast<const ComandoSaltoGrupo&>(*c);
                // Evaluated at the moment the walk gets here; when it does not hold, the jump is
                // passed over.
                if (s.condicion && !s.condicion->Cumplida()) {
                    a++;
                    break;
                }
                // The index of the GOSUB itself is pushed, not the next one; RETURN adds the 1.
                if (c->tipo == CG_GOSUB) Push(a);
                a = s.destino;
                break;
            }
            case CG_ETIQUETA:
            case CG_COMENTARIO: a++; break;
            case CG_RETURN: {
                // Nothing to return to: the program ends.
                if (profundidad <= 0) return fin;
                const int32_t r = Pop();
                // An entry is either a GOSUB or the index ActivaOn was given. A GOSUB at 4 resumes
                // at 5, while a wait at 7 interrupted by an ON_GOSUB resumes at 7, so that the
                // wait is taken up again rather than skipped.
                a = EsEspera(r) ? r : r + 1;
                break;
            }
            case CG_ENGANCHA_VISOR_EN_BICHO: {
                const auto& d = static_cast<const ComandoVisorGrupo&>(*c);
                // The viewer becomes the main one before its camera is touched, here and in the
                // other commands that name a viewer, except the layout.
                v.SetVisorPrincipal(d.visor);
                v.SetCamaraSigueBicho(d.visor, d.bicho.bicho);
                a++;
                break;
            }
            case CG_CENTRA_VISOR_EN_POS: {
                const auto& d = static_cast<const ComandoVisorGrupo&>(*c);
                v.SetVisorPrincipal(d.visor);
                v.MoveCamaraA(d.visor, d.posicion[0], d.posicion[1]);
                a++;
                break;
            }
            case CG_DESENGANCHA_VISOR: {
                const auto& d = static_cast<const ComandoVisorGrupo&>(*c);
                v.SetVisorPrincipal(d.visor);
                v.StopCamara(d.visor);
                a++;
                break;
            }
            case CG_SET_FORMATO_VISORES:
                v.SetLayout(static_cast<const ComandoVisorGrupo&>(*c).formato);
                a++;
                break;
            case CG_SET_ZOOM_VISOR: {
                const auto& d = static_cast<const ComandoVisorGrupo&>(*c);
                v.SetVisorPrincipal(d.visor);
                v.SetZoom(d.visor, d.zoom);
                a++;
                break;
            }
            case CG_SET_NEXT_CAMARA_VISOR:
                v.VisorPrincipalSiguiente();
                a++;
                break;
            case CG_SET_PREV_CAMARA_VISOR:
                v.VisorPrincipalAnterior();
                a++;
                break;
            // Waits, ON_ jumps, scripts, events, flags, texts, BREAKPOINT and FIN stop the walk;
            // the caller acts on them and goes on with Siguiente.
            default: return a;
        }
    }
}

// The last command is never stepped over. With five commands, Siguiente(4) stays on the FIN at 4,
// and Siguiente(2) walks from 3.
int32_t ProgramaGrupo::Siguiente(int32_t i) { return i >= GetNumOrdenes() - 1 ? Avanza(i) : Avanza(i + 1); }

void ProgramaGrupo::Push(int32_t i) {
    if (profundidad < 0) profundidad = 0;
    // With the stack full the index is dropped and the stack stays as it was.
    if (profundidad >= kMaxPila) return;
    pila[profundidad++] = i;
}

int32_t ProgramaGrupo::Pop() {
    // On an empty stack the first slot is returned and the depth stays 0. Avanza checks the depth
    // before calling, so its RETURN does not get here.
    if (profundidad <= 0) {
        profundidad = 0;
        return pila[0];
    }
    if (profundidad > kMaxPila) profundidad = kMaxPila;
    return pila[--profundidad];
}

// Takes the jump at i without testing its condition, which the caller can get from GetCondicion.
// Only ON_GOSUB saves retorno. The result is the raw destination, which may itself be a label or
// another instant command, so it still has to go through Avanza. Gives -1 when i is not a jump.
int32_t ProgramaGrupo::ActivaOn(int32_t i, int32_t retorno) {
    const ComandoGrupo* c = Get(i);
    if (!c || !EsSalto(i)) return -1;
    if (c->tipo == CG_ON_GOSUB) Push(retorno);
    return static_cast<const ComandoSaltoGrupo&>(*c).destino;
}

// The -1 for an index outside the program matches no command, so a getter that has checked the
// type can dereference Get and cast without a further test.
int32_t ProgramaGrupo::GetTipo(int32_t i) const {
    const ComandoGrupo* c = Get(i);
    return c ? c->tipo : -1;
}

int32_t ProgramaGrupo::GetTicks(int32_t i) const {
    return GetTipo(i) == CG_ESPERAR_TIEMPO ? static_cast<const ComandoEsperaGrupo&>(*Get(i)).ticks : 0;
}

uint32_t ProgramaGrupo::GetEvento(int32_t i) const {
    return GetTipo(i) == CG_LANZAR_EVENTO ? static_cast<const ComandoValorGrupo&>(*Get(i)).valor : 0;
}

uint32_t ProgramaGrupo::GetFlags(int32_t i) const {
    const int32_t t = GetTipo(i);
    return t == CG_ACTIVA_FLAGS || t == CG_DESACTIVA_FLAGS ? static_cast<const ComandoValorGrupo&>(*Get(i)).valor : 0;
}

int32_t ProgramaGrupo::GetScript(int32_t i) const {
    return GetTipo(i) == CG_LANZAR_SCRIPT ? static_cast<const ComandoScriptGrupo&>(*Get(i)).script : -1;
}

// The command keeps ownership. Null can also mean a LANZAR_SCRIPT that was given no criterion.
CriterioSeleccion* ProgramaGrupo::GetCriterio(int32_t i) const {
    const int32_t t = GetTipo(i);
    return t == CG_LANZAR_SCRIPT || t == CG_FINALIZAR_SCRIPT
               ? static_cast<const ComandoScriptGrupo&>(*Get(i)).criterio.get()
               : nullptr;
}

bool ProgramaGrupo::GetUsarCriselbiScriptSino(int32_t i) const {
    return GetTipo(i) == CG_LANZAR_SCRIPT && static_cast<const ComandoScriptGrupo&>(*Get(i)).usarCriselbiScriptSino;
}

bool ProgramaGrupo::GetATodaCosta(int32_t i) const {
    return GetTipo(i) == CG_LANZAR_SCRIPT && static_cast<const ComandoScriptGrupo&>(*Get(i)).aTodaCosta;
}

// GOTO and GOSUB give null even when they have a condition, because Avanza evaluates theirs
// itself. Null for an ON_ jump means it was written without one.
CondicionGrupo* ProgramaGrupo::GetCondicion(int32_t i) const {
    switch (GetTipo(i)) {
        case CG_ESPERAR_CONDICION: return static_cast<const ComandoEsperaGrupo&>(*Get(i)).condicion.get();
        case CG_ON_GOTO:
        case CG_ON_GOSUB: return static_cast<const ComandoSaltoGrupo&>(*Get(i)).condicion.get();
        default: return nullptr;
    }
}

int32_t ProgramaGrupo::GetDestino(int32_t i) const {
    return EsSalto(i) ? static_cast<const ComandoSaltoGrupo&>(*Get(i)).destino : -1;
}

const char* ProgramaGrupo::GetEtiqueta(int32_t i) const {
    return EsSalto(i) ? static_cast<const ComandoSaltoGrupo&>(*Get(i)).etiqueta : "";
}

// These are the types CompilaComando builds as ComandoTextoGrupo; a new text command has to be
// added in both places or the cast is not valid.
const char* ProgramaGrupo::GetTexto(int32_t i) const {
    switch (GetTipo(i)) {
        case CG_ETIQUETA:
        case CG_GLOG:
        case CG_SET_FLAG_INTENDENCIA:
        case CG_NOTIFICA_APLICACION:
        case CG_ELIMINA_ON_GOTOGOSUB: return static_cast<const ComandoTextoGrupo&>(*Get(i)).texto;
        default: return "";
    }
}

// Guards the casts to ComandoSaltoGrupo, so it must list exactly the types compiled into that
// class.
bool ProgramaGrupo::EsSalto(int32_t i) const {
    const int32_t t = GetTipo(i);
    return t == CG_GOTO || t == CG_GOSUB || t == CG_ON_GOTO || t == CG_ON_GOSUB;
}

// Decides in Avanza whether RETURN resumes on the saved command or on the one after it.
bool ProgramaGrupo::EsEspera(int32_t i) const {
    const int32_t t = GetTipo(i);
    return t == CG_ESPERAR_TIEMPO || t == CG_ESPERAR_INFINITO || t == CG_ESPERAR_CONDICION;
}
