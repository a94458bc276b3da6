// Creature scripts: the header, the statements, block and label resolution, and the walk.
#include "Juego/Scripts/Script.h"

#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Mision/CriterioSeleccion.h"
#include "Juego/Mision/GrupoScript.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a script node into a vector of statements and answers which one runs next. Load reads the
// header and declarations, then Compila cuts ORDENES at its "!" marks, compiles each piece into
// one Sentencia and links blocks as it goes; named labels are resolved last, once each statement
// has its index. Jumps are thus plain statement indices stored in label operands. At run time
// EjecutableDesde steps over labels and comments and lets Control follow jumps, tests and loops
// until it meets a statement that acts or a FIN.
constexpr const char* kEtiquetaNula = "_ETIQUETA_NULA_";
// Pairs of type and name, declared in scripts that are not simple, after the parameters and before
// the script's own VARIABLES.
constexpr const char* kVariablesImplicitas =
    "( TDS_MIEMBRO Yo TDS_NUMERO EsteScript TDS_NUMERO MiGrupo TDS_POSPREDEF PosRecontinuar TDS_ETIQUETA "
    "EtiqRecontinuar )";

bool gTablaSentenciasLista = false;

// A list node is refused even if it carries text. Compila tests only the direct elements of
// ORDENES, so a "!" used as an operator inside a nested condition does not cut the statement.
bool EsMarcaSentencia(const NodoMsb* n) {
    return n && n->GetNumElementos() == 0 && n->GetCadena() && std::strcmp(n->GetCadena(), "!") == 0;
}

// The text of a literal text operand; null for any other operand.
const char* TextoLiteral(const Operando* o) {
    if (!o || o->clase != Operando::kLiteral || !o->literal || !o->literal->valor ||
        o->literal->valor->tipo != TDS_CADENA)
        return nullptr;
    // The TDS_CADENA test above is what makes this downcast valid.
    return static_cast<const ValorCadena*>(o->literal->valor.get())->texto;
}

// Exact case, unlike keywords and labels: "goto" is not accepted where GOTO is expected. Null text
// matches nothing.
bool EsPalabraExacta(const char* texto, const char* palabra) { return texto && std::strcmp(texto, palabra) == 0; }

} // namespace

// Defined here, where CriterioSeleccion is a complete type, because the header only declares it
// and the unique_ptr member has to delete it.
Script::Script() = default;
Script::~Script() = default;

void Script::Init() {
    if (!gTablaSentenciasLista) {
        TablaSentencias::Ordena();
        gTablaSentenciasLista = true;
    }
    Free();
    grupo = nullptr;
    numero = 0;
    std::memset(nombre, 0, sizeof nombre);
    simple = 0;
    numParametros = 0;
    flagsReactividad = 0;
    flagsAlMorir = 0;
}

// Drops the compiled content but keeps name, number, flags and group; Init clears those itself
// after calling this.
void Script::Free() {
    sentencias.clear();
    criterio.reset();
    variables.reset();
    cargado = 0;
}

const char* Script::NombreGrupo() const { return grupo ? grupo->GetNombre() : ""; }

// Starts from a cleared record, so one object can be loaded again. cargado becomes 1 only at the
// very end; after any error it stays 0, though the header fields may already be filled.
int Script::Load(GrupoScript* grupoNuevo, const NodoMsb* nodo, int32_t numeroNuevo, const Variables* variablesGrupo) {
    Init();
    grupo = grupoNuevo;
    numero = numeroNuevo;
    if (!nodo) return 1;
    if (const NodoMsb* n = nodo->FindTag("NOMBRE")) {
        n->CopyCadena(nombre, int32_t(sizeof nombre));
        simple = nodo->GetBoolTag("SIMPLE", true) ? 1 : 0;
    } else {
        // A script without NOMBRE gets a single space as its name and is never simple, so it has
        // its own variables.
        std::snprintf(nombre, sizeof nombre, " ");
        simple = 0;
    }
    const int errorCriterio = CriterioSeleccion::Load(nodo, false, criterio, nombre, NombreGrupo());
    int error = errorCriterio;
    const NodoMsb* reactividad = nodo->FindTag("FLAGS_REACTIVIDAD");
    if (reactividad && errorCriterio == 0) {
        flagsReactividad = 0;
        LoadFlagsReactivos(reactividad, flagsReactividad);
        flagsReactividad |= ATENDER_DISTRACCIONES;
    } else {
        // The default set for a script that lists no flags. ATENDER_DISTRACCIONES is in both
        // branches, so a script cannot opt out of it by leaving it off its list.
        flagsReactividad = REACTIVO_VER_ENEMIGOS | REACTIVO_OIR_SONIDOS | ATENDER_DISTRACCIONES;
    }
    // A simple script keeps a null variables table, which is why CompilaSentencia accepts nothing
    // but literals from it.
    if (!simple && errorCriterio == 0) {
        variables = std::make_unique<Variables>();
        variables->Init(variablesGrupo);
        if (const NodoMsb* p = nodo->FindTag("PARAMETROS")) error = variables->Declara(p);
        // Read at this point so that the implicit variables and those of VARIABLES, declared next,
        // do not count as parameters.
        numParametros = variables->GetNumero();
        if (error == 0) error = variables->DeclaraTexto(kVariablesImplicitas);
        if (const NodoMsb* v = nodo->FindTag("VARIABLES"); v && error == 0) error = variables->Declara(v);
        if (error) std::fprintf(stderr, "script %s of group %s: bad declarations\n", nombre, NombreGrupo());
    }
    if (const NodoMsb* f = nodo->FindTag("FLAGS_GRUPO_CUANDO_MIEMBRO_MUERE"); f && error == 0) {
        error = LoadFlagsNombres(f, flagsAlMorir, nombre, grupo);
        if (error) std::fprintf(stderr, "script %s of group %s: unknown group flag\n", nombre, NombreGrupo());
    }
    if (error) return error;
    const NodoMsb* ordenes = nodo->FindTag("ORDENES");
    if (!ordenes) {
        std::fprintf(stderr, "script %s of group %s: no ORDENES\n", nombre, NombreGrupo());
        return 1;
    }
    if (Compila(ordenes) != 0) {
        // A failed statement keeps a null desc, which the walk would dereference, so a
        // half-compiled list must not survive.
        sentencias.clear();
        return 1;
    }
    cargado = 1;
    return 0;
}

// Elements before the first "!" are ignored. With "! GOTO A ! FIN" the marks are at 0 and 3 and n
// is 5, so the pieces are [1,3) and [4,5): statements 0 and 1, and the FIN added below is 2.
int Script::Compila(const NodoMsb* ordenes) {
    pilaIf_.clear();
    pilaElse_.clear();
    pilaFor_.clear();
    pilaWhileDo_.clear();
    pilaDo_.clear();
    marcaIf_ = false;
    int error = 0;
    const int32_t n = ordenes->GetNumElementos();
    int32_t inicio = -1;
    // Runs one step past the last element so that the end of the list closes the last statement as
    // a mark would.
    for (int32_t e = 0; e <= n; e++) {
        if (e < n && !EsMarcaSentencia(ordenes->GetElemento(e))) continue;
        if (inicio >= 0) {
            const int r = CompilaSentencia(ordenes, inicio, e, GetNumSentencias());
            // Keeps the first error but goes on compiling, so that one load reports the faults of
            // later statements too.
            if (r && !error) error = r;
        }
        inicio = e + 1;
    }
    // The closing FIN guarantees at least one statement and gives EjecutableDesde a place to stop
    // at index n - 1.
    Sentencia fin;
    fin.desc = TablaSentencias::Get(SENT_FIN);
    sentencias.push_back(std::move(fin));
    // Needs a desc in every statement, so it is skipped once any of them has failed.
    if (!error) error = ResuelveEtiquetas();
    if (!error && (!pilaIf_.empty() || !pilaElse_.empty() || !pilaFor_.empty())) {
        std::fprintf(stderr, "script %s of group %s: a block is left open\n", nombre, NombreGrupo());
        error = 1;
    }
    return error;
}

int Script::CompilaSentencia(const NodoMsb* lista, int32_t desde, int32_t hasta, int32_t i) {
    // Every statement takes its place, so that the indices hold even after a failure.
    sentencias.emplace_back();
    const ContextoLectura ctx{nombre, NombreGrupo(), i};
    auto falla = [&](const char* que) {
        std::fprintf(stderr, "script %s of group %s, statement %d: %s\n", nombre, NombreGrupo(), int(i), que);
        return 1;
    };
    // Two marks in a row, or a mark at the very end of the list, give an empty range and end up
    // here.
    if (hasta <= desde) return falla("a statement without its keyword");
    char palabra[256] = {};
    const NodoMsb* clave = lista->GetElemento(desde);
    if (!clave) return falla("a statement without its keyword");
    clave->CopyCadena(palabra, int32_t(sizeof palabra));
    const DescSentencia* d = TablaSentencias::Find(palabra);
    if (!d) {
        std::fprintf(stderr, "script %s of group %s, statement %d: unknown keyword %s\n", nombre, NombreGrupo(), int(i),
                     palabra);
        return 1;
    }
    const int32_t dados = hasta - desde - 1;
    // Kinds with variants carry no argument list of their own; the type of the first argument
    // picks the row that does. With no argument the type is -1 and the look-up fails.
    if (d->variante) {
        if (simple) return falla("a simple script cannot use a statement of typed variants");
        const int32_t tipo = dados > 0 ? GetTipoExpresion(lista->GetElemento(desde + 1), variables.get()) : -1;
        d = TablaVariantes::Find(d->id, tipo, dados);
        if (!d) return falla("no variant for the type of the first argument");
    }
    sentencias.back().desc = d;
    ArgumentosFuncion args;
    if (args.Lee(lista, desde + 1, dados, d->numArgs, d->numOpcionales, d->tipos, d->defectos, d->palabras,
                 variables.get(), ctx) != 0)
        return 1;
    for (auto& o : args.operandos) {
        if (simple && o->clase != Operando::kLiteral) return falla("a simple script takes literals only");
    }
    // The operands must be in place before ResuelveBloque, which reads their words and writes jump
    // targets into their labels.
    sentencias.back().operandos = std::move(args.operandos);
    return d->bloque ? ResuelveBloque(i) : 0;
}

// Returns the stored value itself, so writing its destino changes the statement. A label held in a
// variable gives null, and its target is then read at run time.
ValorEtiqueta* Script::Etiqueta(int32_t i, int32_t k) {
    Operando* o = GetOperando(i, k);
    if (!o || o->clase != Operando::kLiteral || !o->literal || !o->literal->valor ||
        o->literal->valor->tipo != TDS_ETIQUETA)
        return nullptr;
    return static_cast<ValorEtiqueta*>(o->literal->valor.get());
}

// Called as each block statement is compiled, with i the newest index. Openers go on a stack; the
// matching closer pops it and fills in the targets of both ends. Targets written here last only
// where the label is the null one, since ResuelveEtiquetas later overwrites named labels.
int Script::ResuelveBloque(int32_t i) {
    auto falla = [&](const char* que) {
        std::fprintf(stderr, "script %s of group %s, statement %d: %s\n", nombre, NombreGrupo(), int(i), que);
        return 1;
    };
    auto fija = [&](int32_t s, int32_t k, int32_t destino) {
        if (ValorEtiqueta* e = Etiqueta(s, k)) e->destino = destino;
    };
    auto empuja = [&](std::vector<int32_t>& pila) {
        // Ten open blocks of a kind are accepted; the eleventh fails.
        if (int32_t(pila.size()) >= kMaxBloques) return falla("blocks nested more than ten deep");
        pila.push_back(i);
        return 0;
    };
    switch (sentencias[size_t(i)].desc->id) {
        case SENT_IF: {
            if (int32_t(pilaIf_.size()) >= kMaxBloques) return falla("blocks nested more than ten deep");
            const char* w = TextoLiteral(GetOperando(i, 1));
            const char* e = TextoLiteral(GetOperando(i, 3));
            if (!(EsPalabraExacta(w, "GOTO") || EsPalabraExacta(w, "NOGOTO")) ||
                !(EsPalabraExacta(e, "ELSE") || EsPalabraExacta(e, "NOELSE") || EsPalabraExacta(e, "ENDIF")))
                return falla("IF takes GOTO or NOGOTO, then ELSE, NOELSE or ENDIF");
            // Block form: a true condition falls into the next statement, and the false target,
            // operand 4, waits for the matching ELSE or ENDIF.
            if (EsPalabraExacta(w, "NOGOTO")) {
                fija(i, 2, i + 1);
                pilaIf_.push_back(i);
            } else if (EsPalabraExacta(e, "NOELSE")) {
                pilaIf_.push_back(i);
                // The true side jumps away, so while the mark is set an ELSE must come right after
                // the innermost open IF: an IF at 5 accepts it at 6 but not at 7. The next ELSE or
                // ENDIF clears the mark.
                marcaIf_ = true;
            } else if (EsPalabraExacta(e, "ENDIF")) {
                // IF c GOTO A ENDIF is complete in one statement: nothing is pushed, and a false
                // condition goes on to the next one. With ELSE both targets are named labels, left
                // to ResuelveEtiquetas.
                fija(i, 4, i + 1);
            }
            return 0;
        }
        case SENT_ELSE: {
            const bool fuera = pilaIf_.empty() || (marcaIf_ && pilaIf_.back() != i - 1);
            marcaIf_ = false;
            if (fuera) return falla("ELSE out of place");
            // A false IF enters just past the ELSE. The ELSE itself is reached when the true side
            // ends, and ENDIF gives it the jump over the other side.
            fija(pilaIf_.back(), 4, i + 1);
            return empuja(pilaElse_);
        }
        case SENT_ENDIF:
            marcaIf_ = false;
            if (pilaIf_.empty()) return falla("ENDIF without IF");
            // An ELSE with a higher index than the innermost open IF belongs to that IF; a lower
            // one belongs to an outer IF. For IF 0, ELSE 2, ENDIF 4 the IF gets 3 as its false
            // target and the ELSE gets 5.
            if (!pilaElse_.empty() && pilaElse_.back() > pilaIf_.back()) {
                fija(pilaElse_.back(), 0, i + 1);
                pilaElse_.pop_back();
            } else {
                fija(pilaIf_.back(), 4, i + 1);
            }
            pilaIf_.pop_back();
            return 0;
        case SENT_FOR:
            if (!EsPalabraExacta(TextoLiteral(GetOperando(i, 2)), "TO")) return falla("FOR without TO");
            return empuja(pilaFor_);
        case SENT_NEXT: {
            if (pilaFor_.empty()) return falla("NEXT without FOR");
            const int32_t f = pilaFor_.back();
            pilaFor_.pop_back();
            // NEXT points back at its FOR, to find the counter and limit there, and the FOR points
            // past NEXT for a range that is empty from the start.
            fija(i, 0, f);
            fija(f, 4, i + 1);
            return 0;
        }
        case SENT_WHILE_DO: return empuja(pilaWhileDo_);
        case SENT_END_WHILE_DO: {
            if (pilaWhileDo_.empty()) return falla("END_WHILE_DO without WHILE_DO");
            const int32_t w = pilaWhileDo_.back();
            pilaWhileDo_.pop_back();
            fija(w, 1, i + 1);
            // The end mark returns to the test itself, so the condition is evaluated again on each
            // turn.
            fija(i, 0, w);
            return 0;
        }
        case SENT_DO: return empuja(pilaDo_);
        case SENT_WHILE: {
            if (pilaDo_.empty()) return falla("WHILE without DO");
            const int32_t d = pilaDo_.back();
            pilaDo_.pop_back();
            // DO has no effect, so the loop returns to the statement after it: with DO at 2 and
            // WHILE at 5 the target is 3.
            fija(i, 1, d + 1);
            return 0;
        }
        default: return 0;
    }
}

// The first pass refuses the reserved null name and duplicates, ignoring case; the second turns
// each literal label into the index of its ":" statement. Labels may be used before they are
// defined, so this has to wait for the whole list.
int Script::ResuelveEtiquetas() {
    const int32_t n = GetNumSentencias();
    for (int32_t a = 0; a < n; a++) {
        if (sentencias[size_t(a)].desc->id != SENT_ETIQUETA) continue;
        const ValorEtiqueta* ea = Etiqueta(a, 0);
        if (!ea) continue;
        if (IgualTextoSinCaso(ea->nombre, kEtiquetaNula)) {
            std::fprintf(stderr, "script %s of group %s, statement %d: a label named %s\n", nombre, NombreGrupo(),
                         int(a), kEtiquetaNula);
            return 1;
        }
        for (int32_t b = a + 1; b < n; b++) {
            const ValorEtiqueta* eb = sentencias[size_t(b)].desc->id == SENT_ETIQUETA ? Etiqueta(b, 0) : nullptr;
            if (eb && IgualTextoSinCaso(ea->nombre, eb->nombre)) {
                std::fprintf(stderr, "script %s of group %s, statement %d: the label %s is defined twice\n", nombre,
                             NombreGrupo(), int(b), eb->nombre);
                return 1;
            }
        }
    }
    for (int32_t a = 0; a < n; a++) {
        const DescSentencia* d = sentencias[size_t(a)].desc;
        if (d->id == SENT_ETIQUETA) continue;
        for (int32_t k = 0; k < d->numArgs && k < DescSentencia::kMaxArgs; k++) {
            if (d->tipos[k] != TDS_ETIQUETA) continue;
            ValorEtiqueta* e = Etiqueta(a, k);
            // The null label means no name was given; skipping it preserves the target that
            // ResuelveBloque wrote.
            if (!e || IgualTextoSinCaso(e->nombre, kEtiquetaNula)) continue;
            e->destino = FindEtiqueta(e->nombre);
            if (e->destino < 0) {
                std::fprintf(stderr, "script %s of group %s, statement %d: unknown label %s\n", nombre, NombreGrupo(),
                             int(a), e->nombre);
                return 1;
            }
        }
    }
    return 0;
}

// Binds the operands first and the selection criterion last, stopping at the first non-zero
// result.
int Script::Resuelve() {
    for (Sentencia& s : sentencias) {
        for (auto& o : s.operandos) {
            if (const int r = o->Resuelve()) return r;
        }
    }
    return criterio ? criterio->Resuelve() : 0;
}

int32_t Script::FindEtiqueta(const char* nombreEtiqueta) const {
    if (!nombreEtiqueta) return -1;
    for (int32_t a = 0; a < GetNumSentencias(); a++) {
        const Sentencia& s = sentencias[size_t(a)];
        if (s.desc->id != SENT_ETIQUETA || s.operandos.empty()) continue;
        const Operando* o = s.operandos[0].get();
        if (o->clase == Operando::kLiteral && o->literal && o->literal->valor &&
            o->literal->valor->tipo == TDS_ETIQUETA &&
            IgualTextoSinCaso(static_cast<const ValorEtiqueta*>(o->literal->valor.get())->nombre, nombreEtiqueta))
            return a;
    }
    return -1;
}

Operando* Script::GetOperando(int32_t i, int32_t k) {
    if (i < 0 || i >= GetNumSentencias()) return nullptr;
    Sentencia& s = sentencias[size_t(i)];
    return k >= 0 && k < int32_t(s.operandos.size()) ? s.operandos[size_t(k)].get() : nullptr;
}

Variable* Script::GetVariable(int32_t i, int32_t k, const Variables* v) {
    Operando* o = GetOperando(i, k);
    return o ? o->GetValor(v) : nullptr;
}

// For an element operand the index is that of the variable holding the list.
int32_t Script::GetPrimerOperando(int32_t i) {
    const Operando* o = GetOperando(i, 0);
    return o && (o->clase == Operando::kVariable || o->clase == Operando::kElemento) ? o->indiceVariable : -1;
}

const DescSentencia* Script::GetInstruccion(int32_t i) const {
    return i >= 0 && i < GetNumSentencias() ? sentencias[size_t(i)].desc : nullptr;
}

bool Script::IsFin(int32_t i) const {
    const DescSentencia* d = GetInstruccion(i);
    return d && d->id == SENT_FIN;
}

bool Script::GetFlagsSentencia(int32_t i) const {
    const DescSentencia* d = GetInstruccion(i);
    return d && d->reanudable;
}

int32_t Script::Destino(int32_t i, int32_t k, const Variables* v) {
    const Variable* e = GetVariable(i, k, v);
    return e && e->valor && e->valor->tipo == TDS_ETIQUETA ? static_cast<const ValorEtiqueta*>(e->valor.get())->destino
                                                           : -1;
}

// Not a pure query: FOR assigns its counter and NEXT increments it, so walking twice through the
// same statement changes the loop. A statement that is not handled here returns its own index.
int32_t Script::Control(int32_t i, Variables* v) {
    const DescSentencia* d = GetInstruccion(i);
    if (!d) return i;
    auto cierto = [&](int32_t k) {
        const Variable* c = GetVariable(i, k, v);
        return c && c->valor && c->valor->EsCierto();
    };
    switch (d->id) {
        case SENT_GOTO:
        case SENT_END_WHILE_DO: return Destino(i, 0, v);
        case SENT_ELSE: return Destino(i, 0, nullptr);
        case SENT_IF: return cierto(0) ? Destino(i, 2, v) : Destino(i, 4, v);
        case SENT_FOR: {
            Operando* var = GetOperando(i, 0);
            const Variable* inicio = GetVariable(i, 1, v);
            if (var && inicio) var->Asigna(*inicio, v);
            const Variable* actual = GetVariable(i, 0, v);
            const Variable* fin = GetVariable(i, 3, v);
            // The limit is inclusive: 1 TO 3 runs the body with 1, 2 and 3, while 5 TO 3 skips it.
            const bool dentro = actual && fin && fin->valor && !fin->valor->Menor(*actual);
            return dentro ? i + 1 : Destino(i, 4, v);
        }
        case SENT_NEXT: {
            const int32_t f = Destino(i, 0, v);
            const DescSentencia* df = GetInstruccion(f);
            if (!df || df->id != SENT_FOR) return i + 1;
            Variable* actual = GetVariable(f, 0, v);
            if (actual && actual->valor) actual->valor->Incrementa(1);
            const Variable* fin = GetVariable(f, 3, v);
            const bool pasado = actual && fin && fin->valor && fin->valor->Menor(*actual);
            // Goes to f + 1 rather than f, because running the FOR again would reset the counter.
            // After 1 TO 3 the counter is left at 4. The limit is read again on each turn.
            return pasado ? i + 1 : f + 1;
        }
        case SENT_WHILE_DO: return cierto(0) ? i + 1 : Destino(i, 1, v);
        case SENT_WHILE: return cierto(0) ? Destino(i, 1, v) : i + 1;
        default: return i;
    }
}

int32_t Script::EjecutableDesde(int32_t i, Variables* v) {
    const int32_t n = GetNumSentencias();
    if (n <= 0) return 0;
    int32_t a = i;
    for (int32_t pasos = 0;; pasos++) {
        // The unsigned comparison catches both an index past the end and the -1 of a target that
        // could not be read; either restarts the script at statement 0.
        if (uint32_t(a) >= uint32_t(n)) a = 0;
        const DescSentencia* d = sentencias[size_t(a)].desc;
        // FIN is of the control class but has no case in Control, which would return the same
        // index until the step limit; it must be tested before that call.
        if (d->id == SENT_FIN || d->clase >= DescSentencia::kInmediata) return a;
        if (pasos >= kMaxPasosControl) {
            std::fprintf(stderr, "script %s of group %s: runs round its control statements without acting; it ends\n",
                         nombre, NombreGrupo());
            return n - 1;
        }
        a = d->clase == DescSentencia::kControl ? Control(a, v) : a + 1;
    }
}
