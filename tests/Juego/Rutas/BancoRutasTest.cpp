// Route banks: reading with the default route, the finds, moving cursors, their saves through the
// bank or the mission's routes, and the demo mission's patrol route.
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "ConstructorDatos/EscritorBichos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/BancoRutas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The routes sit at indices 0 to 3, and the tests rely on that order: DOBLE and doble differ only
// in case at the two ends, PATRULLA has five steps and names RODA as its follow-up, and RODA has a
// single step. The default is written in lower case on purpose, to show that it still resolves to
// PATRULLA.
const char* const kBanco = "[ .RUTA_POR_DEFECTO patrulla .RUTAS (\n"
                           "  [ .NOMBRE DOBLE .TIPO JUMP .ESCALAS ( ( AGACHARSE ) ) ]\n"
                           "  [ .NOMBRE PATRULLA .TIPO LOOP .BUCLE [ .RUTA_AL_FINAL RODA ] .ESCALAS (\n"
                           "    ( AGACHARSE ) ( ESPERAR [ .TIEMPO 1 ] ) ( LEVANTARSE ) ( BUCEAR ) ( EMERGER ) ) ]\n"
                           "  [ .NOMBRE RODA .TIPO EXIT .ESCALAS ( ( AGACHARSE ) ) ]\n"
                           "  [ .NOMBRE doble .TIPO STOPPED .ESCALAS ( ( AGACHARSE ) ( LEVANTARSE ) ) ] ) ]";

class Bancos : public PruebaNodosMsb {
protected:
    // Runs before every test, so each one starts with a freshly read bank and a cursor on the
    // default route. The base class set-up goes first, because Nodo belongs to it.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(banco.Load(Nodo(kBanco), cursor), 0);
    }
    BancoRutas banco;
    EstadoRuta cursor;
};

TEST_F(Bancos, RutaPorDefectoSinCasoYBusquedaExacta) {
    ASSERT_EQ(banco.GetNumRutas(), 4);
    EXPECT_EQ(banco.inicializado, 1);
    ASSERT_NE(banco.GetRutaDefecto(), nullptr);
    EXPECT_STREQ(banco.GetRutaDefecto()->nombre, "PATRULLA");
    EXPECT_EQ(cursor.ruta, banco.GetRutaDefecto());
    EXPECT_EQ(cursor.paso, -1);
    EXPECT_EQ(cursor.sentido, 1);

    // The finds work on a copy, so the fixture's cursor stays on the default route for comparison.
    // FindRuta returns 0 when it finds the name and 1 when it doesn't, and a miss leaves the
    // cursor's route alone.
    EstadoRuta c = cursor;
    EXPECT_EQ(banco.FindRuta("patrulla", c), 1);
    EXPECT_EQ(c.ruta, cursor.ruta);
    EXPECT_EQ(banco.FindRuta("RODA", c), 0);
    EXPECT_STREQ(c.ruta->nombre, "RODA");
    // The exact comparison passes over DOBLE at index 0 and stops at index 3. A find that ignored
    // case would give index 0.
    EXPECT_EQ(banco.FindRuta("doble", c), 0);
    EXPECT_EQ(c.ruta, banco.GetRuta(3));
    EXPECT_EQ(banco.FindRutaPorCodigo(0x524F4441, c), 0); // "RODA"
    EXPECT_EQ(c.ruta, banco.GetRuta(2));
    EXPECT_EQ(banco.FindRutaPorCodigo(0x50415452, c), 1); // "PATR": not a four-letter name
    EXPECT_EQ(c.ruta, banco.GetRuta(2));
}

// Unlike FindRuta, this search ignores case: the entity "roda" gets RODA at index 2. An unknown
// name, an empty one and a null entity all return 1 without touching the cursor.
TEST_F(Bancos, LaRutaDeUnaEntidadEsLaDeSuNombre) {
    Bicho roda("roda"), otro("NADIE"), sinNombre("");
    struct Caso {
        const Bicho* bicho;
        int32_t resultado;
        int32_t ruta; // index in the bank; -1 the cursor as it was
    };
    const Caso casos[] = {
        {&roda, 0, 2},
        {&otro, 1, -1},
        {&sinNombre, 1, -1},
        {nullptr, 1, -1},
    };
    for (const Caso& c : casos) {
        EstadoRuta e = cursor;
        // Step 1 is neither the start value nor the one a find sets, so the check below can tell a
        // cursor left alone (still 1) from one moved to a new route (-1, before its first step).
        e.paso = 1;
        EXPECT_EQ(banco.FindRutaDe(c.bicho, e), c.resultado) << c.ruta;
        EXPECT_EQ(e.ruta, c.ruta < 0 ? cursor.ruta : banco.GetRuta(c.ruta));
        EXPECT_EQ(e.paso, c.ruta < 0 ? 1 : -1);
    }
    // Of two routes of that name in any case the first; the one already followed keeps its step.
    Bicho doble("Doble");
    EstadoRuta e = cursor;
    EXPECT_EQ(banco.FindRutaDe(&doble, e), 0);
    EXPECT_EQ(e.ruta, banco.GetRuta(0));
    // Moves the cursor off -1 so that a reset by the second find would show.
    e.paso = 0;
    EXPECT_EQ(banco.FindRutaDe(&doble, e), 0);
    EXPECT_EQ(e.paso, 0);
}

TEST_F(Bancos, BuscarLaRutaQueSeSigueConservaElCursor) {
    // A fresh cursor stands at -1, before the first step, so three advances take it through 0 and
    // 1 to 2.
    for (int i = 0; i < 3; i++) EXPECT_EQ(banco.AvanzaCursor(cursor), AVANCE_MOVIDO);
    EXPECT_EQ(cursor.paso, 2);
    EXPECT_EQ(banco.FindRuta("PATRULLA", cursor), 0);
    EXPECT_EQ(cursor.paso, 2);
    // PATRULLA's BUCLE record names RODA, so the cursor changes route and goes back to -1. It
    // returns 0 when there was a route to follow and 1 when there was none, in which case the
    // cursor stays where it was.
    EXPECT_EQ(banco.SigueRutaAlFinal(cursor), 0);
    EXPECT_STREQ(cursor.ruta->nombre, "RODA");
    EXPECT_EQ(cursor.paso, -1);
    // RODA names no route to follow.
    EXPECT_EQ(banco.SigueRutaAlFinal(cursor), 1);
    EXPECT_STREQ(cursor.ruta->nombre, "RODA");
    // RODA has one step: the first advance goes from -1 to 0, and the second runs past the end of
    // an EXIT route.
    EXPECT_EQ(banco.AvanzaCursor(cursor), AVANCE_MOVIDO);
    EXPECT_EQ(banco.AvanzaCursor(cursor), AVANCE_FIN_EXIT);
}

// Reversing flips the direction and takes one step the new way, held within 0 and the last step.
// From step 2 going forward it gives 1 going back; from 4 going back it would give 5 and stays at
// 4; from -1 going forward it would give -2 and becomes 0.
TEST_F(Bancos, InvertirElCursorLoMantieneEnLaRuta) {
    struct Caso {
        int32_t paso, sentido, pasoDespues, sentidoDespues;
    };
    // PATRULLA has 5 steps.
    const Caso casos[] = {
        {0, 1, 0, -1}, {2, 1, 1, -1}, {2, -1, 3, 1}, {4, -1, 4, 1}, {-1, 1, 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.paso) + " " + std::to_string(c.sentido));
        EstadoRuta e = cursor;
        e.paso = c.paso;
        e.sentido = c.sentido;
        banco.InvierteCursor(e);
        EXPECT_EQ(e.paso, c.pasoDespues);
        EXPECT_EQ(e.sentido, c.sentidoDespues);
    }
    // A cursor without a route must survive both calls: reversing leaves it at step 0, and
    // advancing reports it as stopped.
    EstadoRuta sinRuta;
    banco.InvierteCursor(sinRuta);
    EXPECT_EQ(sinRuta.paso, 0);
    EXPECT_EQ(banco.AvanzaCursor(sinRuta), AVANCE_PARADO);
}

TEST_F(Bancos, LaRutaPorDefectoGuardadaEsLaUltimaDeEseNombre) {
    EstadoRuta c;
    ASSERT_EQ(banco.FindRuta("DOBLE", c), 0);
    // Both routes match the default's name when case is ignored, which is what lets the two ways
    // of resolving it give different answers.
    BancoRutas otro;
    EstadoRuta d;
    ASSERT_EQ(otro.Load(Nodo("[ .RUTA_POR_DEFECTO DOBLE .RUTAS ( [ .NOMBRE DOBLE .ESCALAS ( ( BUCEAR ) ) ] "
                             "[ .NOMBRE doble .ESCALAS ( ( EMERGER ) ) ] ) ]"),
                        d),
              0);
    // Read: the first of that name.
    EXPECT_EQ(otro.GetRutaDefecto(), otro.GetRuta(0));
    // Serializa writes when its first argument is 1 and reads when it is 0. Here it carries only
    // the default route's name, a field of 32 bytes, and no routes.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ASSERT_EQ(bytes.size(), 32u);
    // Loaded: the last of that name, any case.
    auto lector = Lector(bytes);
    // Loads into the same bank, whose two routes are still in place, so only the default moves,
    // from index 0 to index 1.
    ASSERT_EQ(otro.Serializa(0, lector.get()), 0);
    EXPECT_EQ(otro.GetRutaDefecto(), otro.GetRuta(1));
}

// The bank's saved block: the loaded byte, the route count, the routes' presence word and the
// routes, the set-from-outside byte last before the default route's name; a bank never read is its
// zero byte alone. Loading it back gives the same routes, default and byte.
TEST_F(Bancos, ElBancoGuardadoTieneSuDisposicion) {
    EstadoRuta e;
    // Placing the cursor through SetCursor is what sets rutaFijada, so the saved byte checked
    // below is 1 and not its cleared value.
    banco.SetCursor(banco.GetRuta(2), e);
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(banco.SerializaRutas(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // The 9 bytes are the loaded byte, the four of the count and the four of the presence word.
    // The 33 at the end are the set-from-outside byte and the 32-byte name. The routes lie between
    // the two.
    ASSERT_GT(bytes.size(), 9u + 33u);
    EXPECT_EQ(bytes[0], 1u);
    EXPECT_EQ(bytes[1] | bytes[2] << 8 | bytes[3] << 16 | bytes[4] << 24, 4);
    EXPECT_NE(bytes[5] | bytes[6] | bytes[7] | bytes[8], 0);
    // The first route's valid byte and tag follow the presence word.
    EXPECT_EQ(bytes[9], 1u);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 14), "CRUT");
    EXPECT_EQ(bytes[bytes.size() - 33], 1u) << "the set-from-outside byte";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[bytes.size() - 32])), "PATRULLA");

    BancoRutas cargado;
    auto lector = Lector(bytes);
    ASSERT_EQ(cargado.SerializaRutas(0, lector.get()), 0);
    EXPECT_EQ(cargado.GetNumRutas(), 4);
    EXPECT_EQ(cargado.inicializado, 1);
    EXPECT_EQ(cargado.rutaFijada, 1);
    ASSERT_NE(cargado.GetRutaDefecto(), nullptr);
    EXPECT_STREQ(cargado.GetRutaDefecto()->nombre, "PATRULLA");
    EXPECT_EQ(cargado.GetRuta(1)->numPasos, 5);

    BancoRutas vacio;
    StreamGrabacionEscritura v(64, 64);
    ASSERT_EQ(vacio.SerializaRutas(1, &v), 0);
    EXPECT_EQ(BytesEscritos(v), std::vector<uint8_t>{0});
    cargado.rutaFijada = 1;
    // The target still holds four routes, so this shows that loading an empty bank clears what was
    // there, the flag included, and does not merely add nothing.
    auto lectorVacio = Lector(BytesEscritos(v));
    ASSERT_EQ(cargado.SerializaRutas(0, lectorVacio.get()), 0);
    EXPECT_EQ(cargado.GetNumRutas(), 0);
    EXPECT_EQ(cargado.rutaFijada, 0);
}

TEST_F(Bancos, CursorGuardadoSeResuelveEnLaMisionTrasSetCursor) {
    Mundo mundo;
    // The cursor's load looks up the mission through this global, so it points at the local world
    // during the test and must be put back before that world goes out of scope.
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    mundo.mision = new Mision;
    // The second route has no steps and fails, yet the load still returns 0. A mission's routes
    // drop the bad one and keep the rest, while one bad route in a bank fails the whole bank.
    ASSERT_EQ(mundo.mision->rutas.Load(Nodo("[ .BANCORUTAS [ .RUTAS ( [ .NOMBRE RODA .ESCALAS ( ( AGACHARSE ) ) ] "
                                            "[ .ESCALAS ( ) ] ) ] ]")
                                           ->FindTag("BANCORUTAS")),
              0);
    // The route that fails is dropped.
    ASSERT_EQ(mundo.mision->rutas.rutas.size(), 1u);
    Ruta* deMision = mundo.mision->rutas.FindRuta("RODA");
    ASSERT_NE(deMision, nullptr);

    // Saves a cursor and loads it into a new one, returning the route found. The saved cursor
    // can't hold a pointer that outlives the session, so the route is looked up again, in the
    // mission or in the bank depending on rutaFijada.
    auto guardaYCarga = [&](EstadoRuta& e) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(banco.SerializaCursor(1, &w, e), 0);
        EstadoRuta cargado;
        auto lector = Lector(BytesEscritos(w));
        EXPECT_EQ(banco.SerializaCursor(0, lector.get(), cargado), 0);
        return cargado.ruta;
    };
    EstadoRuta e;
    // With rutaFijada at 1 the name RODA resolves to the mission's route, although the bank has a
    // RODA too. GetCursorDefecto puts the flag back to 0, and from then on the bank's routes are
    // used.
    banco.SetCursor(deMision, e);
    EXPECT_EQ(banco.rutaFijada, 1);
    EXPECT_EQ(e.ruta, deMision);
    EXPECT_EQ(e.paso, -1);
    EXPECT_EQ(guardaYCarga(e), deMision);
    banco.GetCursorDefecto(e);
    EXPECT_EQ(banco.rutaFijada, 0);
    EXPECT_EQ(guardaYCarga(e), banco.GetRutaDefecto());
    // Through the bank a name of the mission's only is not found; nor is no route.
    e.ruta = deMision;
    EXPECT_EQ(guardaYCarga(e), banco.GetRuta(2)); // the bank's own RODA
    e.ruta = nullptr;
    EXPECT_EQ(guardaYCarga(e), nullptr);

    delete mundo.mision;
    mundo.mision = nullptr;
    g_Mundo = anterior;
}

// A failed read leaves no routes and no default, and resets the cursor. In the third case route A
// is good by itself, but B's unknown step word fails the bank and A goes with it, so finding A
// afterwards returns 1.
TEST_F(Bancos, LecturasQueFallan) {
    struct Caso {
        const char* texto;
        uint8_t inicializado;
    };
    const Caso casos[] = {
        {"[ .RUTA_POR_DEFECTO X ]", 0},
        {"[ .RUTAS ( ) ]", 0},
        {"[ .RUTAS ( [ .NOMBRE A .ESCALAS ( ( AGACHARSE ) ) ] [ .NOMBRE B .ESCALAS ( ( bailar ) ) ] ) ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        BancoRutas b;
        EstadoRuta e;
        e.paso = 7;
        EXPECT_EQ(b.Load(Nodo(c.texto), e), 1);
        EXPECT_EQ(b.inicializado, c.inicializado);
        EXPECT_EQ(b.GetNumRutas(), 0);
        EXPECT_EQ(b.GetRutaDefecto(), nullptr);
        EXPECT_EQ(e.ruta, nullptr);
        EXPECT_EQ(e.paso, -1);
        EXPECT_EQ(b.FindRuta("A", e), 1);
    }
    BancoRutas b;
    EstadoRuta e;
    // A null node also returns 1 but leaves the bank marked as initialised, unlike the texts
    // above. Vacia is what clears the mark.
    EXPECT_EQ(b.Load(nullptr, e), 1);
    EXPECT_EQ(b.inicializado, 1);
    b.Vacia();
    EXPECT_EQ(b.inicializado, 0);
}

TEST_F(Bancos, LaMisionDemoTieneLaPatrullaDelSoldado) {
    const std::string texto = TextoMisionDemo();
    NodoMsb* raiz = Nodo(texto.c_str());
    ASSERT_NE(raiz, nullptr);
    // Looks for MUNDO before going into it, so a text without that tag fails the assertion below
    // instead of dereferencing null.
    const NodoMsb* intendencia = raiz->FindTag("MUNDO") ? raiz->FindTag("MUNDO")->FindTag("INTENDENCIA") : nullptr;
    ASSERT_NE(intendencia, nullptr);
    RutasMision rutas;
    ASSERT_EQ(rutas.Load(intendencia->FindTag("BANCORUTAS")), 0);
    Ruta* patrulla = rutas.FindRuta("PATRULLA");
    ASSERT_NE(patrulla, nullptr);
    EXPECT_EQ(patrulla->tipo, RUTA_LOOP);
    // Nine steps as written, then the middle walk and its turn read reversed.
    EXPECT_EQ(patrulla->numPasos, 11);
    // The nine written steps take indices 0 to 8, so the two added by the unfolding are 9, the
    // walk, and 10, the turn that follows it.
    EXPECT_EQ(patrulla->pasos[5].GetTipo(), PR_IR_A_PUNTO);
    EXPECT_EQ(static_cast<PasoIrAPunto*>(patrulla->pasos[5].paso)->modo, MODO_CORRIENDO);
    EXPECT_FLOAT_EQ(static_cast<PasoIrAPunto*>(patrulla->pasos[9].paso)->pos.x, 160.0f);
    EXPECT_EQ(patrulla->pasos[10].GetTipo(), PR_ENCARARSE);
}

} // namespace
