// The class registries: seventeen fixed tables, one per family of run-time-selectable classes,
// that make an object from the class name written in a data file or a saved game and name an
// object's class again when it is saved. One template serves all seventeen; only the tables differ.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

class Accion;
class AccionScript;
class AccionUsuario;
class Animador;
class AnimadorEscenario;
class Area;
class Compor;
class Condicion;
class Ente;
class Esfera;
class FiltroModelo3d;
class Motor;
class Oido;
class Olfato;
class Operacion;
class StreamGrabacion;
class Vista;
class VolColision;

// One class of a registry: its name as the data files write it, the factory that makes a cleared
// object of exactly that class (null when memory runs out), the class's type token, null until
// filled by InitIdentidades or Create, and the objects Create has made of it since the counts were
// last cleared.
template <class Base> struct EntradaRegistro {
    const char* nombre;
    Base* (*fabrica)();
    const std::type_info* identidad;
    uint64_t creados;
};

// Names are compared exactly, letter case included, but for the motors', the 3D-model binders' and
// the scripted steps' (any case). The registry
// keeps none of the objects it makes: the caller owns them and releases them with Destruye.
template <class Base> class RegistroClases {
public:
    // The first entry with that name, or null.
    static EntradaRegistro<Base>* FindEntrada(const char* nombre);
    // A new object of the named class, or null (unknown name or no memory); refreshes the
    // entry's identity and counts the object, telling g_AvisoClaseNueva of the class's first one.
    static Base* Create(const char* nombre);
    // The name of entry "indice", null past the last.
    static const char* GetNombre(uint32_t indice);
    // The name of the first entry whose identity is the object's exact class; null for a null
    // object, a class not in the table or an entry not filled yet.
    static const char* GetNombreDe(const Base* objeto);
    static uint32_t GetNumClases();
    // The registry's short name, as the class census writes it ("Compor", "AU", ...).
    static const char* GetNombreRegistro();
    // The objects Create has made of class "indice" since the counts were last cleared; 0 past the
    // last.
    static uint64_t GetNumCreados(uint32_t indice);
    static void ReiniciaCreados();
    // Makes one sample of every class, keeps its identity and destroys it at once.
    static void InitIdentidades();
    // Runs the family's destructor and frees the memory Create took; null is accepted. Families
    // without a virtual destructor (areas, footprint actions) run the base's destructor body.
    static void Destruye(Base* objeto);
    // A component's class as a saved game holds it: the registered name as a counted text of at
    // most 255 characters, empty for none or for a class the registry does not name. Loading an
    // empty name gives null; loading a name the registry does not hold, or a longer one, fails
    // (1) and creates nothing. On load "objeto" is overwritten: the caller releases it first.
    static int SerializaClase(int grabar, Base*& objeto, StreamGrabacion* s);
};

using RegistroOper = RegistroClases<Operacion>;
using RegistroCond = RegistroClases<Condicion>;
using RegistroVolumenes = RegistroClases<Esfera>;
using RegistroFormas = RegistroClases<VolColision>;
using RegistroVistaTriangular = RegistroClases<Vista>;
using RegistroOlfato = RegistroClases<Olfato>;
using RegistroOido = RegistroClases<Oido>;
using RegistroMotores = RegistroClases<Motor>;
using RegistroModelos3d = RegistroClases<FiltroModelo3d>;
using RegistroEntes = RegistroClases<Ente>;
using RegistroCompor = RegistroClases<Compor>;
using RegistroAreas = RegistroClases<Area>;
using RegistroAnimadores = RegistroClases<Animador>;
using RegistroAcciones = RegistroClases<Accion>;
using RegistroAS = RegistroClases<AccionScript>;
using RegistroAU = RegistroClases<AccionUsuario>;
using RegistroChuminadas = RegistroClases<AnimadorEscenario>;

extern template class RegistroClases<Operacion>;
extern template class RegistroClases<Condicion>;
extern template class RegistroClases<Esfera>;
extern template class RegistroClases<VolColision>;
extern template class RegistroClases<Vista>;
extern template class RegistroClases<Olfato>;
extern template class RegistroClases<Oido>;
extern template class RegistroClases<Motor>;
extern template class RegistroClases<FiltroModelo3d>;
extern template class RegistroClases<Ente>;
extern template class RegistroClases<Compor>;
extern template class RegistroClases<Area>;
extern template class RegistroClases<Animador>;
extern template class RegistroClases<Accion>;
extern template class RegistroClases<AccionScript>;
extern template class RegistroClases<AccionUsuario>;
extern template class RegistroClases<AnimadorEscenario>;

// Fills the identities of the seventeen registries at start-up.
void InitRegistrosClases();

// Told the first time, since the counts were last cleared, that a registry makes an object of a
// class: the registry's short name and the class's registered name. Set by the developer report.
extern void (*g_AvisoClaseNueva)(const char* registro, const char* nombre);
// Clears the counts of the seventeen registries.
void ReiniciaCreadosRegistros();
// Every registered class as "<registry> <name>": the registries in the order of ListasClases.h,
// each one's classes in table order.
std::vector<std::string> ListaClasesRegistradas();
