// Class registries: table sizes and orders, names made and named back, exact names, shared names,
// unregistered classes, the start-up identity pass and saved class names.
#include "Juego/Registros/RegistrosClases.h"

#include "Juego/Acciones/Accion.h"
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/Animadores.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"
#include "Juego/Mision/Condicion.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns what a writer holds into a reader over the same bytes, by way of a block in a memory file.
// The file must be rewound between the two, since saving leaves it at its end. The cast is there
// because SaveBloque is called on a writer received as const.
std::unique_ptr<StreamGrabacionLectura> LectorDeEscrito(const StreamGrabacionEscritura& w) {
    FicheroMemoria f;
    const_cast<StreamGrabacionEscritura&>(w).SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// Calls "f" with each registry in the order start-up fills them.
template <class F> void ParaCadaRegistro(F&& f) {
    // Each call passes a registry object only for its type: the callbacks recover it with decltype
    // and use the static functions. The last number is the expected table size, and the seventeen
    // add up to the 374 of the full list.
    f(RegistroAU(), "RegistroAU", 96u);
    f(RegistroAS(), "RegistroAS", 9u);
    f(RegistroAcciones(), "RegistroAcciones", 3u);
    f(RegistroAnimadores(), "RegistroAnimadores", 12u);
    f(RegistroAreas(), "RegistroAreas", 8u);
    f(RegistroCompor(), "RegistroCompor", 147u);
    f(RegistroEntes(), "RegistroEntes", 2u);
    f(RegistroModelos3d(), "RegistroModelos3d", 22u);
    f(RegistroMotores(), "RegistroMotores", 14u);
    f(RegistroOido(), "RegistroOido", 1u);
    f(RegistroOlfato(), "RegistroOlfato", 1u);
    f(RegistroVistaTriangular(), "RegistroVistaTriangular", 1u);
    f(RegistroFormas(), "RegistroFormas", 3u);
    f(RegistroVolumenes(), "RegistroVolumenes", 16u);
    f(RegistroCond(), "RegistroCond", 15u);
    f(RegistroOper(), "RegistroOper", 12u);
    f(RegistroChuminadas(), "RegistroChuminadas", 12u);
}

// A class derived from a registered one but not registered itself.
class ComporDerivado : public ComporPuerta {};

} // namespace

// Identities are global and filled by any earlier Create in the same process: the test clears
// the effects' first, so that the start-up pass must name even a kind never created by name.
TEST(RegistrosClases, ArranqueIdentificaLosDiecisieteRegistros) {
    // Only the effects' identities are cleared. The entry is reached by its name because GetNombre
    // gives just the text, while the identity is a field of the entry.
    for (uint32_t i = 0; i < RegistroChuminadas::GetNumClases(); i++)
        RegistroChuminadas::FindEntrada(RegistroChuminadas::GetNombre(i))->identidad = nullptr;
    InitRegistrosClases();
    ParaCadaRegistro([](auto registro, const char* nombreRegistro, uint32_t) {
        using R = decltype(registro);
        for (uint32_t i = 0; i < R::GetNumClases(); i++) {
            const char* nombre = R::GetNombre(i);
            SCOPED_TRACE(std::string(nombreRegistro) + " " + nombre);
            // An object made by the factory itself, not by Create, which would fill the identity.
            auto* objeto = R::FindEntrada(nombre)->fabrica();
            ASSERT_NE(objeto, nullptr);
            // GetNombreDe depends on the identity stored in the entry, and the factory did not
            // store it, so a right name here must come from the start-up pass.
            EXPECT_STREQ(R::GetNombreDe(objeto), nombre);
            // Objects go back through the registry that made them, as in the rest of these tests.
            R::Destruye(objeto);
        }
    });
}

TEST(RegistrosClases, TamanosYExtremosDeCadaTabla) {
    ParaCadaRegistro([](auto registro, const char* nombreRegistro, uint32_t esperado) {
        using R = decltype(registro);
        SCOPED_TRACE(nombreRegistro);
        EXPECT_EQ(R::GetNumClases(), esperado);
        // The valid indexes end at the count less one. The count itself and UINT32_MAX both answer
        // null, the second being the value that would wrap round to 0 if 1 were added to it.
        EXPECT_EQ(R::GetNombre(R::GetNumClases()), nullptr);
        EXPECT_EQ(R::GetNombre(UINT32_MAX), nullptr);
        EXPECT_NE(R::GetNombre(R::GetNumClases() - 1), nullptr);
        // A set drops repeats, so it reaches the table's size only if no name stands twice in the
        // same registry.
        std::set<std::string> nombres;
        for (uint32_t i = 0; i < R::GetNumClases(); i++) nombres.insert(R::GetNombre(i));
        EXPECT_EQ(nombres.size(), esperado);
    });
    // Fixed positions pin the tables' order as well as their size: a class inserted in the middle
    // would push the last of the 147 away from 146.
    EXPECT_STREQ(RegistroCompor::GetNombre(0), "ComporConductorRailes");
    EXPECT_STREQ(RegistroCompor::GetNombre(146), "ComporTimonZeroSaboteable");
    EXPECT_STREQ(RegistroAU::GetNombre(0), "AUAcuchillar");
    EXPECT_STREQ(RegistroAU::GetNombre(95), "AUDesactivarDetonador");
    EXPECT_STREQ(RegistroVolumenes::GetNombre(15), "Linea");
    EXPECT_STREQ(RegistroModelos3d::GetNombre(21), "AVION_CAZA");
    EXPECT_STREQ(RegistroChuminadas::GetNombre(7), "PEGABLE_Y_DESAPARECIBLE");
    EXPECT_STREQ(RegistroChuminadas::GetNombre(0), "CHUMINADA");
    EXPECT_STREQ(RegistroChuminadas::GetNombre(8), "HUIDA_HIDROAVION");
    EXPECT_STREQ(RegistroChuminadas::GetNombre(11), "AVIONETA_HIELO");
    EXPECT_EQ(RegistroChuminadas::GetNombre(12), nullptr);
}

TEST(RegistrosClases, CadaNombreCreaSuClaseYLaNombraIgual) {
    ParaCadaRegistro([](auto registro, const char* nombreRegistro, uint32_t) {
        using R = decltype(registro);
        for (uint32_t i = 0; i < R::GetNumClases(); i++) {
            const char* nombre = R::GetNombre(i);
            SCOPED_TRACE(std::string(nombreRegistro) + " " + nombre);
            // Two objects of the same class must be distinct and both must give their name back,
            // so naming goes by class and not by the object created last.
            auto* a = R::Create(nombre);
            auto* b = R::Create(nombre);
            ASSERT_NE(a, nullptr);
            EXPECT_NE(a, b);
            // Looking a name up twice must give the same entry, not a copy: the start-up test
            // writes the identity through the pointer it gets.
            EXPECT_EQ(R::FindEntrada(nombre), R::FindEntrada(nombre));
            EXPECT_STREQ(R::GetNombreDe(a), nombre);
            EXPECT_STREQ(R::GetNombreDe(b), nombre);
            R::Destruye(a);
            R::Destruye(b);
        }
        // A null object has no name, and asking for it is allowed.
        EXPECT_EQ(R::GetNombreDe(nullptr), nullptr);
    });
}

TEST(RegistrosClases, NombresExactos) {
    // Near misses of a real name: other letter case, a space on either side, only its beginning,
    // one letter too many, and nothing at all. Comparing a prefix or trimming the text would let
    // some of them through.
    const char* casos[] = {
        "comporusuario", "COMPORUSUARIO", "ComporUsuario ", " ComporUsuario", "Compor", "ComporUsuarioX", "",
        "Animador2d"};
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        EXPECT_EQ(RegistroCompor::Create(c), nullptr);
        EXPECT_EQ(RegistroCompor::FindEntrada(c), nullptr);
    }
    EXPECT_EQ(RegistroCompor::Create(nullptr), nullptr);
    // The effects are exact too: "chuminada" is refused although "CHUMINADA" is the first entry of
    // the table.
    for (const char* c : {"humo", "Humo", "HUMO ", "chuminada", "ANIM2D"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(RegistroChuminadas::Create(c), nullptr);
    }
    // The binders, as the motors, take their names in any letter case.
    FiltroModelo3d* f = RegistroModelos3d::Create("soldado");
    ASSERT_NE(f, nullptr);
    // The name given back is the table's spelling, not the one asked for.
    EXPECT_STREQ(RegistroModelos3d::GetNombreDe(f), "SOLDADO");
    RegistroModelos3d::Destruye(f);
    Compor* c = RegistroCompor::Create("ComporUsuario");
    EXPECT_NE(c, nullptr);
    RegistroCompor::Destruye(c);
}

TEST(RegistrosClases, NombresCompartidosSoloEnSuRegistro) {
    Area* valla = RegistroAreas::Create("Valla");
    Esfera* vallaVolumen = RegistroVolumenes::Create("Valla");
    ASSERT_NE(valla, nullptr);
    ASSERT_NE(vallaVolumen, nullptr);
    // typeid on the objects themselves gives their real classes, so this shows that the shared
    // name leads to a different class in each registry.
    EXPECT_NE(typeid(*valla), typeid(*vallaVolumen));
    EXPECT_STREQ(RegistroAreas::GetNombreDe(valla), "Valla");
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(vallaVolumen), "Valla");
    RegistroAreas::Destruye(valla);
    RegistroVolumenes::Destruye(vallaVolumen);

    VolColision* forma = RegistroFormas::Create("Cilindro");
    Esfera* volumen = RegistroVolumenes::Create("Cilindro");
    // In one registry "Cilindro" is a ColisionCilindro and in the other a Cilindro; the casts fail
    // if a lookup reached the wrong table.
    EXPECT_NE(dynamic_cast<ColisionCilindro*>(forma), nullptr);
    EXPECT_NE(dynamic_cast<Cilindro*>(volumen), nullptr);
    EXPECT_STREQ(RegistroFormas::GetNombreDe(forma), "Cilindro");
    RegistroFormas::Destruye(forma);
    RegistroVolumenes::Destruye(volumen);
}

TEST(RegistrosClases, ClaseDerivadaNoRegistradaNoTieneNombre) {
    ComporDerivado derivado;
    ComporPuerta puerta;
    // The identities are filled first, so that a null name below means an unregistered class and
    // not merely one that has not been identified yet.
    RegistroCompor::InitIdentidades();
    // The match is on the exact class. Accepting a base would name this object "ComporPuerta", and
    // a game saved with that name would come back as the plain door.
    EXPECT_EQ(RegistroCompor::GetNombreDe(&derivado), nullptr);
    EXPECT_STREQ(RegistroCompor::GetNombreDe(&puerta), "ComporPuerta");
    // EXPECT_STREQ takes null pointers, and two of them count as equal.
    EXPECT_STREQ(RegistroAnimadores::GetNombreDe(static_cast<Animador*>(nullptr)), nullptr);
}

TEST(RegistrosClases, UnAreaConVolumenPropioLoLiberaAlDestruirse) {
    Area* area = RegistroAreas::Create("MuroEscalable");
    ASSERT_NE(area, nullptr);
    area->volumen = RegistroVolumenes::Create("Pared");
    // This hands the volume over to the area, which is why the test does not destroy it itself.
    area->propio = 1;
    // Under the address sanitizer a volume left behind shows as a leak.
    RegistroAreas::Destruye(area);
    Accion* accion = RegistroAcciones::Create("Ac_DejarPisadasLogicas");
    ASSERT_NE(accion, nullptr);
    // An action fresh from its registry is not active.
    EXPECT_EQ(accion->activo, 0);
    RegistroAcciones::Destruye(accion);
}

TEST(RegistrosClases, NombreDeClaseGuardadoIdaYVuelta) {
    StreamGrabacionEscritura w(64, 64);
    Compor* puerta = RegistroCompor::Create("ComporPuerta");
    Compor* ninguno = nullptr;
    ComporDerivado derivado;
    Compor* sinNombre = &derivado;
    ASSERT_EQ(RegistroCompor::SerializaClase(1, puerta, &w), 0);
    ASSERT_EQ(RegistroCompor::SerializaClase(1, ninguno, &w), 0);
    ASSERT_EQ(RegistroCompor::SerializaClase(1, sinNombre, &w), 0);
    // A counted text: the length with its terminator, then the name and a zero.
    EXPECT_EQ(w.GetTamano(), 4 + 13 + 5 + 5);
    auto r = LectorDeEscrito(w);
    Compor* a = nullptr;
    // b and c start out pointing to a real object, so finding them null afterwards proves that an
    // empty name overwrites the pointer. Loading does not destroy what was there: "puerta" is
    // still destroyed once, at the end.
    Compor* b = puerta;
    Compor* c = puerta;
    ASSERT_EQ(RegistroCompor::SerializaClase(0, a, r.get()), 0);
    ASSERT_EQ(RegistroCompor::SerializaClase(0, b, r.get()), 0);
    ASSERT_EQ(RegistroCompor::SerializaClase(0, c, r.get()), 0);
    ASSERT_NE(a, nullptr);
    // Loading creates a new object from the name and does not find the saved one again.
    EXPECT_NE(a, puerta);
    EXPECT_STREQ(RegistroCompor::GetNombreDe(a), "ComporPuerta");
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c, nullptr);
    RegistroCompor::Destruye(a);
    RegistroCompor::Destruye(puerta);
}

TEST(RegistrosClases, NombreDeClaseGuardadoMaloNoCreaNada) {
    struct Caso {
        std::string nombre;
        const char* porque;
    };
    // The first two names are well formed but match no entry, the second by letter case alone. The
    // third is one character over the longest name allowed.
    const Caso casos[] = {
        {"ComporPuertaInexistente", "not held"},
        {"comporpuerta", "case differs"},
        {std::string(256, 'A'), "256 characters"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        StreamGrabacionEscritura w(64, 64);
        // The text is laid out by hand as SerializaClase writes it, with the terminator counted in
        // the length, since saving only writes names the table holds or an empty one.
        int32_t largo = int32_t(c.nombre.size()) + 1;
        w.Write(&largo, 4);
        w.Write(c.nombre.c_str(), largo);
        auto r = LectorDeEscrito(w);
        Compor* objeto = nullptr;
        // A bad name is an error, unlike an empty one: the call answers 1, the pointer stays null
        // and the reader keeps the error.
        EXPECT_EQ(RegistroCompor::SerializaClase(0, objeto, r.get()), 1);
        EXPECT_EQ(objeto, nullptr);
        EXPECT_TRUE(r->HayError());
    }
    // 255 characters is the longest name; this one is not held either, but it is read whole.
    StreamGrabacionEscritura w(64, 64);
    std::string largo255(255, 'B');
    char* texto = largo255.data();
    Compor* nadie = nullptr;
    // An empty name goes in front of the long one, so the first load below succeeds with null and
    // the second meets the 255 letters.
    EXPECT_EQ(RegistroCompor::SerializaClase(1, nadie, &w), 0);
    int32_t largo = 256;
    w.Write(&largo, 4);
    // 255 letters and the terminator that std::string keeps after them.
    w.Write(texto, 256);
    auto r = LectorDeEscrito(w);
    EXPECT_EQ(RegistroCompor::SerializaClase(0, nadie, r.get()), 0);
    EXPECT_EQ(RegistroCompor::SerializaClase(0, nadie, r.get()), 1);
    // The message tells the two refusals apart: the name was read to its end and then not found,
    // so its length was not what stopped it.
    EXPECT_EQ(std::string(r->GetError()), "saved class name not registered");
}

TEST(RegistrosClases, AccionesDeUsuarioConIdentidadesDistintas) {
    // The identities are needed for all 96 classes, and the start-up pass fills them without any
    // object being created by name.
    InitRegistrosClases();
    ASSERT_EQ(RegistroAU::GetNumClases(), 96u);
    std::set<const std::type_info*> vistas;
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
        const auto* e = RegistroAU::FindEntrada(RegistroAU::GetNombre(i));
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->identidad, nullptr) << e->nombre;
        // insert reports false when the identity is already in the set, which would mean two names
        // leading to the same class.
        EXPECT_TRUE(vistas.insert(e->identidad).second) << e->nombre;
    }
}

namespace {
// Global because the hook is a plain function pointer and cannot carry a place to store what it
// hears.
std::vector<std::string> g_avisosCenso;
void AnotaAvisoCenso(const char* registro, const char* nombre) {
    g_avisosCenso.push_back(std::string(registro) + " " + nombre);
}
} // namespace

// Each registry counts what Create makes, by name or from a saved game, and tells the first object
// of each class since the counts were cleared, under the table's spelling and its own registry.
TEST(RegistrosClases, CensoCuentaYAvisaLaPrimeraDeCadaClase) {
    // The counts belong to the whole process and earlier tests have created objects, so they are
    // cleared before the hook is set.
    ReiniciaCreadosRegistros();
    g_avisosCenso.clear();
    g_AvisoClaseNueva = AnotaAvisoCenso;
    uint32_t puerta = 0;
    // GetNumCreados goes by index, so the name's position is searched for. The loop stops at the
    // table's end, and the check below catches a name that was not there.
    while (puerta < RegistroCompor::GetNumClases() && std::string(RegistroCompor::GetNombre(puerta)) != "ComporPuerta")
        puerta++;
    ASSERT_LT(puerta, RegistroCompor::GetNumClases());

    Compor* a = RegistroCompor::Create("ComporPuerta");
    Compor* b = RegistroCompor::Create("ComporPuerta");
    VolColision* forma = RegistroFormas::Create("Cilindro");
    Esfera* volumen = RegistroVolumenes::Create("Cilindro");
    // Asked for in small letters but expected as "MotorPeaton": the notice must use the table's
    // spelling, or one class could appear under several.
    Motor* motor = RegistroMotores::Create("motorpeaton");
    // A name that is not held creates nothing, so it must neither count nor give a notice.
    EXPECT_EQ(RegistroCompor::Create("ComporPuertaX"), nullptr);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(RegistroCompor::SerializaClase(1, a, &w), 0);
    auto r = LectorDeEscrito(w);
    Compor* cargado = nullptr;
    // Loading creates an object too and raises the count to 3, while saving does not. Its class is
    // already known by then, so no further notice comes.
    ASSERT_EQ(RegistroCompor::SerializaClase(0, cargado, r.get()), 0);

    // One notice for each class, in the order of creation. The second door is missing because it
    // is not a first one, and "Cilindro" appears twice because each registry keeps its own count.
    const std::vector<std::string> esperados = {"Compor ComporPuerta", "Formas Cilindro", "Volumenes Cilindro",
                                                "Motores MotorPeaton"};
    EXPECT_EQ(g_avisosCenso, esperados);
    EXPECT_EQ(RegistroCompor::GetNumCreados(puerta), 3u);
    // An index past the table answers 0 and reads no entry.
    EXPECT_EQ(RegistroCompor::GetNumCreados(RegistroCompor::GetNumClases()), 0u);
    EXPECT_EQ(RegistroFormas::GetNumCreados(0), 1u);

    // Cleared counts start a new census: the next object is a first one again.
    ReiniciaCreadosRegistros();
    EXPECT_EQ(RegistroCompor::GetNumCreados(puerta), 0u);
    g_avisosCenso.clear();
    Compor* c = RegistroCompor::Create("ComporPuerta");
    EXPECT_EQ(g_avisosCenso, std::vector<std::string>{"Compor ComporPuerta"});
    EXPECT_EQ(RegistroCompor::GetNumCreados(puerta), 1u);

    // The hook is removed before the test ends, so later tests that create objects do not go on
    // filling this list.
    g_AvisoClaseNueva = nullptr;
    for (Compor* x : {a, b, cargado, c}) RegistroCompor::Destruye(x);
    RegistroFormas::Destruye(forma);
    RegistroVolumenes::Destruye(volumen);
    RegistroMotores::Destruye(motor);
}

// The census list names every class of every registry once, as "<registry> <name>", registries in
// the lists' order and each table in its order.
TEST(RegistrosClases, ListaDeTodasLasClasesRegistradas) {
    const std::vector<std::string> lista = ListaClasesRegistradas();
    // The sum of the seventeen table sizes, so a class added to one registry has to change both
    // this number and that registry's own.
    ASSERT_EQ(lista.size(), 374u);
    // This list begins with the conditions' companion registry "Oper" and not with the user
    // actions that ParaCadaRegistro visits first, so the comparison below finds each registry by
    // name and not by position.
    EXPECT_EQ(lista.front(), "Oper OperCambiaFlagIntendencia");
    EXPECT_EQ(lista.back(), "Chuminadas AVIONETA_HIELO");
    EXPECT_EQ(std::set<std::string>(lista.begin(), lista.end()).size(), lista.size());
    for (const std::string& l : lista) {
        SCOPED_TRACE(l);
        // Exactly one space with text on both sides, so that a line can be split into registry and
        // name without doubt.
        const size_t espacio = l.find(' ');
        ASSERT_NE(espacio, std::string::npos);
        EXPECT_GT(espacio, 0u);
        EXPECT_EQ(l.find(' ', espacio + 1), std::string::npos);
        EXPECT_LT(espacio + 1, l.size());
    }
    std::set<std::string> registros;
    ParaCadaRegistro([&](auto registro, const char* nombreRegistro, uint32_t) {
        using R = decltype(registro);
        SCOPED_TRACE(nombreRegistro);
        const std::string corto = R::GetNombreRegistro();
        // Two registries with the same short name would make their lines impossible to tell apart.
        EXPECT_TRUE(registros.insert(corto).second);
        const auto primera = std::find(lista.begin(), lista.end(), corto + " " + R::GetNombre(0));
        // A failed ASSERT inside the lambda leaves only that call, so the remaining registries are
        // still compared.
        ASSERT_NE(primera, lista.end());
        // Counting on from the registry's first line checks that its classes stand together, in
        // the table's order, with no other registry's lines between them.
        for (uint32_t i = 0; i < R::GetNumClases(); i++) EXPECT_EQ(primera[i], corto + " " + R::GetNombre(i));
    });
    EXPECT_EQ(registros.size(), 17u);
}
