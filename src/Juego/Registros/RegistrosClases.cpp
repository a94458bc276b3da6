// The seventeen class registries: their tables, generated from the name lists, and the one
// template that walks them.
#include "Juego/Registros/RegistrosClases.h"

#include "Juego/Acciones/Accion.h"
#include "Juego/Acciones/AccionesPisadas.h"
#include "Juego/AccionesScript/ASCambiarPostura.h"
#include "Juego/AccionesScript/ASGoTo.h"
#include "Juego/AccionesScript/ASUsarEscala.h"
#include "Juego/AccionesScript/ASUsarRadio.h"
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/AccionesUsuario/AUAmordazar.h"
#include "Juego/AccionesUsuario/AUAtontar.h"
#include "Juego/AccionesUsuario/AUApuntarPorTransfer.h"
#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"
#include "Juego/AccionesUsuario/AUComidaPerro.h"
#include "Juego/AccionesUsuario/AUPuestosVehiculo.h"
#include "Juego/AccionesUsuario/AUDetenido.h"
#include "Juego/AccionesUsuario/AUDispararArma.h"
#include "Juego/AccionesUsuario/AUDeslumbrar.h"
#include "Juego/AccionesUsuario/AUDispararRifle.h"
#include "Juego/AccionesUsuario/AUDistraerAleman.h"
#include "Juego/AccionesUsuario/AUEmpujar.h"
#include "Juego/AccionesUsuario/AUExplosivos.h"
#include "Juego/AccionesUsuario/AUForzar.h"
#include "Juego/AccionesUsuario/AUGolpearPared.h"
#include "Juego/AccionesUsuario/AUHerramientas.h"
#include "Juego/AccionesUsuario/AUInterrogar.h"
#include "Juego/AccionesUsuario/AUInterruptores.h"
#include "Juego/AccionesUsuario/AUManejarExplosivos.h"
#include "Juego/AccionesUsuario/AUManejarSenuelo.h"
#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"
#include "Juego/AccionesUsuario/AURomperCuello.h"
#include "Juego/AccionesUsuario/AUUsarBotiquin.h"
#include "Juego/AccionesUsuario/AUUsarJeringuilla.h"
#include "Juego/AccionesUsuario/AULanzallamas.h"
#include "Juego/AccionesUsuario/AULanzarGranada.h"
#include "Juego/AccionesUsuario/AULanzarMolotov.h"
#include "Juego/AccionesUsuario/AULanzarCuchillo.h"
#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/AccionesUsuario/AULiberarChusma.h"
#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/AccionesUsuario/AUMirarPorTransfer.h"
#include "Juego/AccionesUsuario/AUNarcotizar.h"
#include "Juego/AccionesUsuario/AUPonerSenuelo.h"
#include "Juego/AccionesUsuario/AUPegarseABicho.h"
#include "Juego/AccionesUsuario/AUSoltarBicho.h"
#include "Juego/AccionesUsuario/AUSoltarEscalaEnrollable.h"
#include "Juego/AccionesUsuario/AUTocarFlauta.h"
#include "Juego/AccionesUsuario/AUTransportaObjeto.h"
#include "Juego/AccionesUsuario/AUTrampaCable.h"
#include "Juego/AccionesUsuario/AUTrampas.h"
#include "Juego/AccionesUsuario/AUTreparCable.h"
#include "Juego/AccionesUsuario/AUTreparPared.h"
#include "Juego/AccionesUsuario/AUPonerseTraje.h"
#include "Juego/AccionesUsuario/AUSaltarPorTransfer.h"
#include "Juego/AccionesUsuario/AUCoger.h"
#include "Juego/AccionesUsuario/AUUsarArmaEstatica.h"
#include "Juego/AccionesUsuario/AUUsarAscensor.h"
#include "Juego/AccionesUsuario/AUUsarBotella.h"
#include "Juego/AccionesUsuario/AUBucear.h"
#include "Juego/AccionesUsuario/AUEscalar.h"
#include "Juego/AccionesUsuario/AUNadar.h"
#include "Juego/AccionesUsuario/AUTirarseDeCabeza.h"
#include "Juego/AccionesUsuario/AUUsarEscala.h"
#include "Juego/AccionesUsuario/AUUsarGarfio.h"
#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/AccionesUsuario/AUApostarse.h"
#include "Juego/AccionesUsuario/AUEsconderse.h"
#include "Juego/AccionesUsuario/AUExaminar.h"
#include "Juego/AccionesUsuario/AUPrismaticos.h"
#include "Juego/AccionesUsuario/AUSaltarParacaidas.h"
#include "Juego/AccionesUsuario/AUSilbato.h"
#include "Juego/AccionesUsuario/AUUsarTelefono.h"
#include "Juego/AccionesUsuario/AUUsarVehiculo.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/Animadores.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Animacion/FiltrosAnimales.h"
#include "Juego/Animacion/FiltrosVehiculos.h"
#include "Juego/Animacion/SDK.h"
#include "Juego/Animacion/SOLDADO.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Animales/ComporBancoPeces.h"
#include "Juego/Animales/ComporCocodrilo.h"
#include "Juego/Animales/ComporDoberman.h"
#include "Juego/Animales/ComporMorsa.h"
#include "Juego/Animales/ComporPajaro.h"
#include "Juego/Animales/ComporPinguino.h"
#include "Juego/Animales/ComporTarvok.h"
#include "Juego/Animales/ComporTiburon.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporConductorRailes.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Mision/Condicion.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorAnimal.h"
#include "Juego/Motores/MotorGlobo.h"
#include "Juego/Motores/MotorMaquinaTren.h"
#include "Juego/Motores/MotorMina.h"
#include "Juego/Motores/MotorObjeto.h"
#include "Juego/Motores/MotorOrugas.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Motores/MotorRailes.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Motores/MotorRuedas.h"
#include "Juego/Motores/MotorTiburon.h"
#include "Juego/Motores/MotorZodiac.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Efectos/HuidaAvioneta.h"
#include "Juego/Efectos/HuidaHidroavion.h"
#include "Juego/Efectos/PegableYDesaparecible.h"
#include "Juego/ObjetosMundo/AnimSimple.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/Registros/ListasClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Juego/Volumenes/AreaValla.h"
#include "Juego/Volumenes/MuroEscalable.h"
#include "Juego/Volumenes/ParedGolpeable.h"
#include "Juego/Volumenes/AreaLinea.h"
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/Fachada.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/MuroEncaramable.h"
#include "Juego/Volumenes/Puertas.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/Punto.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Memoria.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>

namespace {

// Every factory makes one cleared object of exactly its class through the program's allocator.
template <class Base, class Clase> Base* Fabrica() { return CreaObjeto<Clase>(); }

// The table of each family, reached by its base.
template <class Base> std::span<EntradaRegistro<Base>> Tabla();

// The short name of each registry.
template <class Base> constexpr const char* kNombreRegistro = nullptr;

// The list macros hand over just a class name, so the base comes from BaseTabla, the alias each
// table's namespace declares before expanding the list. The # operator turns the class identifier
// itself into the lookup name, so renaming a class listed this way also changes the name that text
// lookups and saved games must use. The nullptr and 0 are the identity and the creation count,
// both filled in at run time.
#define KSTV_ENTRADA(Clase) {#Clase, &Fabrica<BaseTabla, Clase>, nullptr, 0},
// For classes whose registered name differs from the C++ identifier: Nombre becomes the text,
// while the factory still builds Clase.
#define KSTV_ENTRADA_N(Clase, Nombre) {#Nombre, &Fabrica<BaseTabla, Clase>, nullptr, 0},
// Each table sits in a namespace of its own, so all of them can be called entradas and each
// BaseTabla stays local to its list. Base is pasted into the namespace name, so it has to be a
// single unqualified identifier. The array is not const because Create and InitIdentidades write
// into its entries.
#define KSTV_TABLA(Base, LISTA, Nombre)                                                                                \
    namespace tabla_##Base {                                                                                           \
        using BaseTabla = Base;                                                                                        \
        EntradaRegistro<Base> entradas[] = {LISTA(KSTV_ENTRADA, KSTV_ENTRADA_N)};                                      \
    }                                                                                                                  \
    template <> std::span<EntradaRegistro<Base>> Tabla<Base>() { return tabla_##Base::entradas; }                      \
    template <> constexpr const char* kNombreRegistro<Base> = Nombre;

// The seventeen registries in the order of ListasClases.h: base, list, short name.
#define KSTV_REGISTROS(X)                                                                                              \
    X(Operacion, KSTV_CLASES_OPER, "Oper")                                                                             \
    X(Condicion, KSTV_CLASES_COND, "Cond")                                                                             \
    X(Esfera, KSTV_CLASES_VOLUMENES, "Volumenes")                                                                      \
    X(VolColision, KSTV_CLASES_FORMAS, "Formas")                                                                       \
    X(Vista, KSTV_CLASES_VISTA_TRIANGULAR, "VistaTriangular")                                                          \
    X(Olfato, KSTV_CLASES_OLFATO, "Olfato")                                                                            \
    X(Oido, KSTV_CLASES_OIDO, "Oido")                                                                                  \
    X(Motor, KSTV_CLASES_MOTORES, "Motores")                                                                           \
    X(FiltroModelo3d, KSTV_CLASES_MODELOS3D, "Modelos3d")                                                              \
    X(Ente, KSTV_CLASES_ENTES, "Entes")                                                                                \
    X(Compor, KSTV_CLASES_COMPOR, "Compor")                                                                            \
    X(Area, KSTV_CLASES_AREAS, "Areas")                                                                                \
    X(Animador, KSTV_CLASES_ANIMADORES, "Animadores")                                                                  \
    X(Accion, KSTV_CLASES_ACCIONES, "Acciones")                                                                        \
    X(AccionScript, KSTV_CLASES_AS, "AS")                                                                              \
    X(AccionUsuario, KSTV_CLASES_AU, "AU")                                                                             \
    X(AnimadorEscenario, KSTV_CLASES_CHUMINADAS, "Chuminadas")

// Expanded ahead of the member functions and their instantiations below, since the specializations
// of Tabla and kNombreRegistro must be declared before anything makes the compiler instantiate
// them.
KSTV_REGISTROS(KSTV_TABLA)

#undef KSTV_TABLA
#undef KSTV_ENTRADA
#undef KSTV_ENTRADA_N

// Registries whose names the data files write in any letter case.
template <class Base> constexpr bool kSinMayusculas = false;
// These three families are matched without regard to case; the rest keep the primary template's
// false and need the exact spelling.
template <> constexpr bool kSinMayusculas<Motor> = true;
template <> constexpr bool kSinMayusculas<FiltroModelo3d> = true;
template <> constexpr bool kSinMayusculas<AccionScript> = true;

// Compares up to the first terminator in either string, so a prefix is not a match: for "Motor"
// against "MotorX" the loop ends with a at its terminator and b at 'X', and the final comparison
// gives false.
bool IgualSinMayusculas(const char* a, const char* b) {
    // Folds just the letters A to Z, independent of the locale: 'R' is 82, and 82 - 65 + 97 gives
    // 114, which is 'r'. Other bytes, accented letters included, must match exactly.
    auto baja = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; a++, b++)
        if (baja(*a) != baja(*b)) return false;
    // True when both strings ended together, which also makes two empty strings equal.
    return *a == *b;
}

// The longest saved class name, with its terminator.
constexpr int32_t kTamanoNombreClase = 256;

} // namespace

// Linear search in list order, so if a name were listed twice the first entry would win. In the
// families that ignore case, two names differing just in case count as such a duplicate. The
// result points into the static table, which lets Create update the entry it finds.
template <class Base> EntradaRegistro<Base>* RegistroClases<Base>::FindEntrada(const char* nombre) {
    if (!nombre) return nullptr;
    for (EntradaRegistro<Base>& e : Tabla<Base>())
        if (kSinMayusculas<Base> ? IgualSinMayusculas(e.nombre, nombre) : std::strcmp(e.nombre, nombre) == 0) return &e;
    return nullptr;
}

// Builds an object from its registered name. A null or unknown name, or a factory that yields
// nothing, returns nullptr and leaves the entry's count and identity as they were. The object
// comes from the program's allocator, so it has to be released through Destruye or an equivalent,
// not with plain delete.
template <class Base> Base* RegistroClases<Base>::Create(const char* nombre) {
    EntradaRegistro<Base>* e = FindEntrada(nombre);
    if (!e) return nullptr;
    Base* objeto = e->fabrica();
    if (!objeto) return nullptr;
    // Recorded here as well as in InitIdentidades, so GetNombreDe can name this class as soon as
    // one object of it has been created. The type_info lives as long as the program, so keeping
    // its address is sound even after the object is gone.
    e->identidad = &typeid(*objeto);
    // The increment comes first in the condition, so it happens whether or not a notice function
    // is set. The notice goes out when the count passes from 0 to 1; the second creation makes it
    // 2 and stays silent. After ReiniciaCreados the next creation announces the class again.
    if (++e->creados == 1 && g_AvisoClaseNueva) g_AvisoClaseNueva(kNombreRegistro<Base>, e->nombre);
    return objeto;
}

// Valid indices run from 0 to GetNumClases() - 1, in list order; anything beyond gives nullptr.
template <class Base> const char* RegistroClases<Base>::GetNombre(uint32_t indice) {
    return indice < GetNumClases() ? Tabla<Base>()[indice].nombre : nullptr;
}

// The reverse of FindEntrada: from a live object to its registered name. The match is on the exact
// dynamic type, so an object of an unregistered subclass gets nullptr even when its parent is
// registered. Entries whose identity is still empty are skipped, which is why InitIdentidades or a
// Create of that class must come first. If one class is listed under two names, the first entry
// with an identity supplies the name.
template <class Base> const char* RegistroClases<Base>::GetNombreDe(const Base* objeto) {
    if (!objeto) return nullptr;
    const std::type_info& tipo = typeid(*objeto);
    for (const EntradaRegistro<Base>& e : Tabla<Base>())
        if (e.identidad && *e.identidad == tipo) return e.nombre;
    return nullptr;
}

// Taken from the array itself, so it follows the class list with no separate constant to keep in
// step.
template <class Base> uint32_t RegistroClases<Base>::GetNumClases() { return uint32_t(Tabla<Base>().size()); }

template <class Base> const char* RegistroClases<Base>::GetNombreRegistro() { return kNombreRegistro<Base>; }

// An index out of range reads as 0, the same as a class not created since the last reset.
template <class Base> uint64_t RegistroClases<Base>::GetNumCreados(uint32_t indice) {
    return indice < GetNumClases() ? Tabla<Base>()[indice].creados : 0;
}

// Clears the counts alone; the identities stay, so GetNombreDe keeps working after a reset.
template <class Base> void RegistroClases<Base>::ReiniciaCreados() {
    for (EntradaRegistro<Base>& e : Tabla<Base>()) e.creados = 0;
}

// Learns each entry's dynamic type by building a sample, reading its typeid and destroying it. It
// calls the factory directly rather than Create, so the counts stay untouched and no notice is
// sent. The constructor and destructor of each listed class run here, so whatever they rely on has
// to be ready beforehand.
template <class Base> void RegistroClases<Base>::InitIdentidades() {
    for (EntradaRegistro<Base>& e : Tabla<Base>()) {
        Base* muestra = e.fabrica();
        // A factory that yields nothing leaves its entry's identity as it was; typeid on a
        // dereferenced null pointer would throw.
        if (!muestra) continue;
        e.identidad = &typeid(*muestra);
        Destruye(muestra);
    }
}

// Runs the destructor and frees the memory as two separate steps, because the block came from the
// program's allocator. The block address has to be taken first: if Base sat 16 bytes into the
// object, the Base pointer would not be the address that was allocated, and dynamic_cast cannot
// recover it once the object has ended.
template <class Base> void RegistroClases<Base>::Destruye(Base* objeto) {
    if (!objeto) return;
    // The block starts at the most derived object, which the destructor is about to end.
    void* bloque = dynamic_cast<void*>(objeto);
    // Decided at compile time for each family. With a virtual destructor the call reaches the most
    // derived class; otherwise the qualified call names Base's destructor explicitly.
    if constexpr (std::has_virtual_destructor_v<Base>)
        objeto->~Base();
    else
        objeto->Base::~Base();
    FreeMemoria(bloque);
}

// Saves or loads the class name of an object, not its contents. Returns 0 on success and 1 on
// failure, including a null stream. Loading builds a new object through Create, so it counts as a
// creation and can trigger the notice. The previous value of objeto is overwritten without being
// destroyed, so the caller must not leave its sole pointer to a live object there.
template <class Base> int RegistroClases<Base>::SerializaClase(int grabar, Base*& objeto, StreamGrabacion* s) {
    if (!s) return 1;
    // Zeroed in full, so the strncpy below, which copies at most 255 characters, always leaves a
    // terminator in the last byte.
    char nombre[kTamanoNombreClase] = {};
    if (grabar) {
        // A null object yields no name, so the buffer stays empty and the empty string is what
        // gets written.
        const char* n = GetNombreDe(objeto);
        if (n) std::strncpy(nombre, n, sizeof nombre - 1);
        return SerializaCadena(1, nombre, sizeof nombre, s);
    }
    // Cleared before reading, so each failure path below leaves the caller with null rather than a
    // stale pointer.
    objeto = nullptr;
    if (SerializaCadena(0, nombre, sizeof nombre, s)) return 1;
    // An empty name is how a null object was saved, so null with success is the right result here.
    if (!nombre[0]) return 0;
    objeto = Create(nombre);
    if (objeto) return 0;
    // Reached when Create returns null for a name that was read correctly. Marking the stream
    // records the failure there as well as in the return value.
    s->MarcaError("saved class name not registered");
    return 1;
}

// The member bodies are defined in this source file, so each family is instantiated explicitly for
// other files to link against. These lines must follow the member definitions. A new family needs
// a line here besides its row in KSTV_REGISTROS.
template class RegistroClases<Operacion>;
template class RegistroClases<Condicion>;
template class RegistroClases<Esfera>;
template class RegistroClases<VolColision>;
template class RegistroClases<Vista>;
template class RegistroClases<Olfato>;
template class RegistroClases<Oido>;
template class RegistroClases<Motor>;
template class RegistroClases<FiltroModelo3d>;
template class RegistroClases<Ente>;
template class RegistroClases<Compor>;
template class RegistroClases<Area>;
template class RegistroClases<Animador>;
template class RegistroClases<Accion>;
template class RegistroClases<AccionScript>;
template class RegistroClases<AccionUsuario>;
template class RegistroClases<AnimadorEscenario>;

// Fills in the identities of all seventeen registries. It should run before anything asks for the
// name of an object that Create did not make. The calls are written out by hand, not generated
// from KSTV_REGISTROS, so a new family has to be added here too; left out, its classes would have
// no name until Create had built one of each.
void InitRegistrosClases() {
    RegistroAU::InitIdentidades();
    RegistroAS::InitIdentidades();
    RegistroAcciones::InitIdentidades();
    RegistroAnimadores::InitIdentidades();
    RegistroAreas::InitIdentidades();
    RegistroCompor::InitIdentidades();
    RegistroEntes::InitIdentidades();
    RegistroModelos3d::InitIdentidades();
    RegistroMotores::InitIdentidades();
    RegistroOido::InitIdentidades();
    RegistroOlfato::InitIdentidades();
    RegistroVistaTriangular::InitIdentidades();
    RegistroFormas::InitIdentidades();
    RegistroVolumenes::InitIdentidades();
    RegistroCond::InitIdentidades();
    RegistroOper::InitIdentidades();
    RegistroChuminadas::InitIdentidades();
}

// Null means nobody is listening, which Create checks before calling. It receives the registry's
// short name and the entry's name as spelled in the table, which may differ in case from the text
// the caller passed. Both are string literals, so the receiver may keep the pointers.
void (*g_AvisoClaseNueva)(const char* registro, const char* nombre) = nullptr;

void ReiniciaCreadosRegistros() {
#define KSTV_X(Base, LISTA, Nombre) RegistroClases<Base>::ReiniciaCreados();
    // Becomes one ReiniciaCreados call for each row, so a family added to KSTV_REGISTROS is
    // covered without touching this function.
    KSTV_REGISTROS(KSTV_X)
#undef KSTV_X
}

// Gives one line per registered class: the registry's short name, a space and the class name, as
// in "Motores " followed by the entry's text.
std::vector<std::string> ListaClasesRegistradas() {
    std::vector<std::string> lineas;
// The index stays below GetNumClases, so GetNombre never returns null here; appending a null
// pointer to a std::string would be undefined behavior.
#define KSTV_X(Base, LISTA, Nombre)                                                                                    \
    for (uint32_t i = 0; i < RegistroClases<Base>::GetNumClases(); i++)                                                \
        lineas.push_back(std::string(Nombre) + " " + RegistroClases<Base>::GetNombre(i));
    // One loop per registry, so lines come out grouped by family in KSTV_REGISTROS order, and
    // within a family in list order.
    KSTV_REGISTROS(KSTV_X)
#undef KSTV_X
    return lineas;
}
