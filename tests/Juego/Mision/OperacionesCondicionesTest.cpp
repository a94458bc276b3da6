// Saved forms of the operations and conditions of mission events.
#include "comun/StreamsGrabacion.h"

#include "Juego/Mision/Condicion.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Saves operations and conditions with Serializa(1), loads the bytes into a second object with
// Serializa(0) and expects a second save to give the same bytes. Graba makes the saved bytes, and
// Lector wraps bytes as the stream to load from. Two tests walk the class registries, two pin
// block sizes, and two tamper with a stored length or count, where the load must return 1 and
// leave the object invalid and empty.
template <class T> std::vector<uint8_t> Graba(T& v) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(v.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Objects made by the registry's Create go back through its Destruye, so the unique_ptr must not
// fall back on a plain delete.
template <class Base> struct Destruye {
    void operator()(Base* o) const { RegistroClases<Base>::Destruye(o); }
};

} // namespace

TEST(Operaciones, SinCargarUnByteYCargadaRepiteElByte) {
    for (uint32_t i = 0; i < RegistroOper::GetNumClases(); i++) {
        const char* nombre = RegistroOper::GetNombre(i);
        SCOPED_TRACE(nombre);
        std::unique_ptr<Operacion, Destruye<Operacion>> op(RegistroOper::Create(nombre));
        ASSERT_NE(op, nullptr);
        // An object that was never loaded writes its zero valid byte and no block after it.
        EXPECT_EQ(Graba(*op), std::vector<uint8_t>{0});
        std::unique_ptr<Operacion, Destruye<Operacion>> otra(RegistroOper::Create(nombre));
        auto r = Lector({0});
        EXPECT_EQ(otra->Serializa(0, r.get()), 0);
        EXPECT_EQ(otra->valido, 0);
        // A load sets the valid byte whether or not its keys were there.
        op->Load(nullptr);
        ASSERT_EQ(op->valido, 1);
        auto bytes = Graba(*op);
        ASSERT_GE(bytes.size(), 2u);
        // The valid byte stands twice at the head of a loaded operation, so a block starts at
        // offset 2.
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(bytes[1], 1);
        auto r2 = Lector(bytes);
        ASSERT_EQ(otra->Serializa(0, r2.get()), 0);
        EXPECT_EQ(Graba(*otra), bytes);
    }
}

TEST(Operaciones, BloquesDeIdaYVuelta) {
    // Done before GetNombreDe has to name objects that were built here on the stack and not by the
    // registry.
    RegistroOper::InitIdentidades();
    OperTeletransporta tele;
    tele.Load(nullptr);
    std::strcpy(tele.bicho, "COMANDO");
    tele.pos[2] = 12.5f;
    std::strcpy(tele.escenario, "MUELLE");
    tele.angulo = 0x40000000u;
    tele.hayAngulo = 1;
    OperNotificaBriefing brief;
    brief.Load(nullptr);
    brief.mensaje = "Objetivo cumplido";
    brief.hayMensaje = true;
    OperInsEnInventario ins;
    ins.Load(nullptr);
    ins.nombre = "LLAVE";
    ins.hayNombre = true;
    OperLanzaSonido sonido;
    sonido.Load(nullptr);
    OperActivaAlarma alarma;
    alarma.Load(nullptr);
    struct Caso {
        Operacion* op;
        size_t tamano;
    };
    // Each size is the two valid bytes plus the block. Texts count their terminator: "Objetivo
    // cumplido" takes 17 + 1 = 18 bytes, so the briefing is 2 + 4 + 4 + 18 = 28, and "LLAVE" takes
    // 6.
    const Caso casos[] = {
        {&tele, 2 + 86}, {&brief, 2 + 4 + 4 + 18}, {&ins, 2 + 4 + 4 + 4 + 6}, {&sonido, 2 + 36}, {&alarma, 2 + 12}};
    for (const Caso& c : casos) {
        const char* nombre = RegistroOper::GetNombreDe(c.op);
        SCOPED_TRACE(nombre);
        auto bytes = Graba(*c.op);
        EXPECT_EQ(bytes.size(), c.tamano);
        std::unique_ptr<Operacion, Destruye<Operacion>> otra(RegistroOper::Create(nombre));
        auto r = Lector(bytes);
        ASSERT_EQ(otra->Serializa(0, r.get()), 0);
        EXPECT_EQ(otra->valido, 1);
        EXPECT_EQ(Graba(*otra), bytes);
    }
    // Equal bytes do not show that a value landed in the right member, so a few members are read
    // back directly.
    OperNotificaBriefing leida;
    auto r = Lector(Graba(brief));
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.mensaje, "Objetivo cumplido");
    OperTeletransporta tele2;
    auto r2 = Lector(Graba(tele));
    ASSERT_EQ(tele2.Serializa(0, r2.get()), 0);
    EXPECT_STREQ(tele2.escenario, "MUELLE");
    EXPECT_EQ(tele2.angulo, 0x40000000u);
}

TEST(Operaciones, LongitudDeTextoMentirosaFalla) {
    OperNotificaBriefing brief;
    brief.Load(nullptr);
    brief.mensaje = "abc";
    brief.hayMensaje = true;
    auto bytes = Graba(brief);
    const int32_t longitudes[] = {0, -1, 5, 0x7fffffff};
    for (int32_t l : longitudes) {
        SCOPED_TRACE(l);
        auto malo = bytes;
        // The length follows the two valid bytes and one 4-byte word, at offset 6. "abc" is stored
        // as 4 bytes: 0 leaves no room for the terminator, -1 is negative, and 5 and 0x7fffffff
        // run past the end of the data.
        std::memcpy(malo.data() + 6, &l, 4);
        OperNotificaBriefing otra;
        auto r = Lector(malo);
        EXPECT_EQ(otra.Serializa(0, r.get()), 1);
        EXPECT_EQ(otra.valido, 0);
        EXPECT_TRUE(otra.mensaje.empty());
    }
}

TEST(Condiciones, CadaClaseGuardaCargaYGuardaIgual) {
    for (uint32_t i = 0; i < RegistroCond::GetNumClases(); i++) {
        const char* nombre = RegistroCond::GetNombre(i);
        SCOPED_TRACE(nombre);
        std::unique_ptr<Condicion, Destruye<Condicion>> c(RegistroCond::Create(nombre));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Graba(*c), std::vector<uint8_t>{0});
        // Setting the byte by hand is enough to have the whole block written, with no mission text
        // parsed.
        c->valido = 1;
        c->cuentaTrue = 77;
        c->resultado = 1;
        auto bytes = Graba(*c);
        std::unique_ptr<Condicion, Destruye<Condicion>> otra(RegistroCond::Create(nombre));
        auto r = Lector(bytes);
        ASSERT_EQ(otra->Serializa(0, r.get()), 0);
        EXPECT_EQ(otra->cuentaTrue, 77);
        EXPECT_EQ(Graba(*otra), bytes);
    }
}

TEST(Condiciones, TamanosDeBloques) {
    RegistroCond::InitIdentidades();
    CondMisionNoAbortada mision;
    CondListaEventos vacia;
    CondListaEventos dos;
    // The two lists run in step, one seen mark for each event: here the first was seen and the
    // second was not.
    dos.eventos = {0x41424344u, 7};
    dos.vistos = {1, 0};
    CondBichosEnBichos enBichos;
    CondTipoBichoEnBichos tipo;
    CondEvento evento;
    CondBichosMuertos muertos;
    struct Caso {
        Condicion* c;
        size_t tamano;
    };
    // The first 14 bytes are common to the conditions. An event list adds 6 bytes that begin with
    // the count, then a presence word before each array; two events add 2 * 4 bytes and their
    // marks 2 * 1, so 38 bytes against 28 when empty.
    const Caso casos[] = {{&mision, 14},        {&vacia, 14 + 6 + 4 + 4}, {&dos, 14 + 6 + 4 + 8 + 4 + 2},
                          {&enBichos, 14 + 78}, {&tipo, 14 + 46},         {&evento, 14 + 20},
                          {&muertos, 14 + 14}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(RegistroCond::GetNombreDe(c.c));
        c.c->valido = 1;
        EXPECT_EQ(Graba(*c.c).size(), c.tamano);
    }
    // The empty list: its count word is zero and both presence words too.
    auto bytes = Graba(vacia);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.end()), std::vector<uint8_t>(14, 0));
    EXPECT_TRUE(evento.UsaEventos());
    EXPECT_TRUE(vacia.UsaEventos());
    EXPECT_FALSE(mision.UsaEventos());
    CondListaEventos leida;
    auto r = Lector(Graba(dos));
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.eventos, dos.eventos);
    EXPECT_EQ(leida.vistos, dos.vistos);
}

TEST(Condiciones, CuentaDeEventosMentirosaFalla) {
    CondListaEventos c;
    c.valido = 1;
    c.eventos = {1};
    c.vistos = {1};
    auto bytes = Graba(c);
    const int32_t cuentas[] = {-1, 1000000, 0};
    for (int32_t n : cuentas) {
        SCOPED_TRACE(n);
        auto malo = bytes;
        // The count sits right after the 14 common bytes. One event was saved, so -1 and 1000000
        // cannot be right, and 0 contradicts the arrays that follow.
        std::memcpy(malo.data() + 14, &n, 4);
        CondListaEventos otra;
        auto r = Lector(malo);
        EXPECT_EQ(otra.Serializa(0, r.get()), 1);
        EXPECT_EQ(otra.valido, 0);
        EXPECT_TRUE(otra.eventos.empty());
    }
}
