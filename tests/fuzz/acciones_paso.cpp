// Fuzz target: a door-passing, pick-up, knife, ladder, firing, distracting, throwing, costume, body
// or object carrying, set-down, door-opening, lock-forcing, door-breaking, safe-cracking, window
// slipping, wall-hugging, neck-break, stun, syringe, gag, drugging, push, sticking, questioning,
// freeing, harpoon, slingshot, mirror, knife-throwing, cigarette-throwing, passage-looking, decoy,
// dummy, detained, binoculars, examining, hiding, burying, ambush, whistle, dog, telephone, radio,
// fish-food, parachute, medikit, explosives, tool, roll-up ladder, pole, sniper-rifle, window-
// rifle, dog-food, bottle, molotov, flamethrower, vehicle, mounted weapon, lift, swimming, diving,
// wall, ledge, fence, springboard, crewed-tank place, mine-sweeping, defusing, switch, acting-on,
// interacting, knocking, trumpet, barking, foot trap, pit or facade-climbing action, or a facade
// path state on its own, loaded from arbitrary bytes fails (released, no target) or loads; a loaded
// action saves, and what it saved loads again and saves the same bytes. The flamethrower's case
// also makes the flame's description from the bytes as an owner name: the parser reads it back
// with the token the name gives; a pit's description built from any token and scenario name reads
// back with them.
#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/AccionesUsuario/AUAmordazar.h"
#include "Juego/AccionesUsuario/AUApostarse.h"
#include "Juego/AccionesUsuario/AUApuntarPorTransfer.h"
#include "Juego/AccionesUsuario/AUAtontar.h"
#include "Juego/AccionesUsuario/AUBucear.h"
#include "Juego/AccionesUsuario/AUCoger.h"
#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"
#include "Juego/AccionesUsuario/AUComidaPerro.h"
#include "Juego/AccionesUsuario/AUDetenido.h"
#include "Juego/AccionesUsuario/AUDeslumbrar.h"
#include "Juego/AccionesUsuario/AUDispararArma.h"
#include "Juego/AccionesUsuario/AUDispararRifle.h"
#include "Juego/AccionesUsuario/AUDistraerAleman.h"
#include "Juego/AccionesUsuario/AUEmpujar.h"
#include "Juego/AccionesUsuario/AUEscalar.h"
#include "Juego/AccionesUsuario/AUEsconderse.h"
#include "Juego/AccionesUsuario/AUExaminar.h"
#include "Juego/AccionesUsuario/AUExplosivos.h"
#include "Juego/AccionesUsuario/AUForzar.h"
#include "Juego/AccionesUsuario/AUGolpearPared.h"
#include "Juego/AccionesUsuario/AUHerramientas.h"
#include "Juego/AccionesUsuario/AUInterrogar.h"
#include "Juego/AccionesUsuario/AUInterruptores.h"
#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"
#include "Juego/AccionesUsuario/AULanzallamas.h"
#include "Juego/AccionesUsuario/AULanzarCuchillo.h"
#include "Juego/AccionesUsuario/AULanzarGranada.h"
#include "Juego/AccionesUsuario/AULanzarMolotov.h"
#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/AccionesUsuario/AULiberarChusma.h"
#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/AccionesUsuario/AUManejarExplosivos.h"
#include "Juego/AccionesUsuario/AUManejarSenuelo.h"
#include "Juego/AccionesUsuario/AUMirarPorTransfer.h"
#include "Juego/AccionesUsuario/AUNadar.h"
#include "Juego/AccionesUsuario/AUNarcotizar.h"
#include "Juego/AccionesUsuario/AUPegarseABicho.h"
#include "Juego/AccionesUsuario/AUPonerSenuelo.h"
#include "Juego/AccionesUsuario/AUPonerseTraje.h"
#include "Juego/AccionesUsuario/AUPrismaticos.h"
#include "Juego/AccionesUsuario/AUPuestosVehiculo.h"
#include "Juego/AccionesUsuario/AURomperCuello.h"
#include "Juego/AccionesUsuario/AUSaltarParacaidas.h"
#include "Juego/AccionesUsuario/AUSilbato.h"
#include "Juego/AccionesUsuario/AUSoltarBicho.h"
#include "Juego/AccionesUsuario/AUSoltarEscalaEnrollable.h"
#include "Juego/AccionesUsuario/AUTirarseDeCabeza.h"
#include "Juego/AccionesUsuario/AUTocarFlauta.h"
#include "Juego/AccionesUsuario/AUTrampaCable.h"
#include "Juego/AccionesUsuario/AUTrampas.h"
#include "Juego/AccionesUsuario/AUTransportaObjeto.h"
#include "Juego/AccionesUsuario/AUTreparCable.h"
#include "Juego/AccionesUsuario/AUTreparPared.h"
#include "Juego/AccionesUsuario/AUUsarGarfio.h"
#include "Juego/AccionesUsuario/AUUsarBotella.h"
#include "Juego/AccionesUsuario/AUUsarBotiquin.h"
#include "Juego/AccionesUsuario/AUUsarEscala.h"
#include "Juego/AccionesUsuario/AUUsarArmaEstatica.h"
#include "Juego/AccionesUsuario/AUUsarAscensor.h"
#include "Juego/AccionesUsuario/AUUsarJeringuilla.h"
#include "Juego/AccionesUsuario/AUUsarTelefono.h"
#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/AccionesUsuario/AUUsarVehiculo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using LectorFuzz = StreamLecturaFuzz;

// The characters the loaded references may name.
struct MundoFuzz {
    Mundo mundo;
    // Declared after mundo, so the world is built before the two characters and destroyed after
    // them.
    Bicho a{"COMANDO"}, b{"PU_MUELLE"};
    MundoFuzz() {
        // The global points at a member of this object, so the object has to outlive every load;
        // the static in the entry point sees to that.
        g_Mundo = &mundo;
        RegistroAU::InitIdentidades();
        RegistraBichos(mundo, {&a, &b});
    }
};

// Saves an action and returns the bytes it wrote. Mode 1 of SerializaDatos saves and mode 0 loads,
// with 0 as the success result of both. An action that loaded has to save, so any other result
// aborts the run.
std::vector<uint8_t> Graba(AccionUsuario& a) {
    StreamGrabacionEscritura w(64, 64);
    if (a.SerializaDatos(1, &w)) std::abort();
    // The bytes are copied out while w still exists, which lets callers keep them after the writer
    // and the action are gone.
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

// Loads a T, saves it, loads a second T from that save and saves it again; the two saves must be
// equal. The input itself is no use for the comparison, since a load may stop before its end and
// leave trailing bytes that no save would repeat.
template <class T> void Prueba(const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> primera;
    {
        // The inner scope destroys the first action before the second one loads, so the two never
        // hold references into the shared world at the same time.
        T a;
        LectorFuzz lector(datos, tamano);
        if (a.SerializaDatos(0, &lector) != 0) {
            // A refused load must leave the action as if nothing had been read: not loaded, tied
            // to no character and not active. Anything kept from a half-read block aborts here.
            if (a.cargada || a.bicho || a.IsActiva()) std::abort();
            return;
        }
        // Only a successful load gets this far, so primera is a save made by the action's own code
        // and the next load has no excuse to refuse it.
        primera = Graba(a);
    }
    T b;
    LectorFuzz otro(primera.data(), primera.size());
    // The order of the tests matters: b is saved only once its load has succeeded. Equality covers
    // length as well as content, so a field that is saved but not restored shows up as a
    // difference.
    if (b.SerializaDatos(0, &otro) != 0 || Graba(b) != primera) std::abort();
}

// The bytes up to the first zero (at most 64) as the flame's owner.
void PruebaTextoLlama(const uint8_t* datos, size_t tamano) {
    // One parser serves every input. It is initialised on the first call and kept for the life of
    // the process.
    static ParserMsb* parser = [] {
        auto* p = new ParserMsb;
        p->Init();
        return p;
    }();
    std::string nombre;
    // The index is checked before the byte is read, so an input with no zero in it ends at its
    // last byte or at 64 characters, whichever comes first.
    for (size_t i = 0; i < tamano && i < 64 && datos[i]; i++) nombre += char(datos[i]);
    const std::string texto = AULanzallamas::TextoLlama(nombre.c_str(), 60, 150, 40);
    DocumentoMsb* d = parser->ParseTexto(texto.c_str(), nullptr);
    // Whatever bytes the name holds, the generated text has to stay parseable; a quote that
    // reached the text unchanged could end the string early.
    if (!d || !d->GetRaiz()) std::abort();
    // Works out the expected token apart from the code under test: the name cut to kLargoToken,
    // then "_L", with quotes and line breaks turned into '_'. If kLargoToken is at least 3, the
    // name a"b gives a_b_L. The cut comes before the suffix, so a long name still ends in "_L".
    std::string token = nombre.substr(0, AULanzallamas::kLargoToken) + "_L";
    for (char& c : token)
        if (c == '"' || c == '\r' || c == '\n') c = '_';
    char leido[300] = {};
    d->GetRaiz()->GetCadenaTag("TOKEN", leido, int32_t(sizeof leido), "");
    if (token != leido) std::abort();
    // The parser outlives this call, so the document has to be given back for each input or memory
    // would grow over the run.
    parser->FreeDocumento(d);
}

// The first byte cuts the rest into a token and a scenario name; what the text holds reads back.
void PruebaTextoFoso(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    // The result of Init is kept with the parser, so a failed start makes this check do nothing on
    // later inputs too.
    static const bool listo = parser.Init() == 0;
    if (!listo || tamano < 1) return;
    // Length of the token part, held to the tamano - 1 bytes that follow the first. With tamano
    // 10, a first byte of 4 gives a 4-byte token and a 5-byte scenario, while a first byte of 200
    // gives a 9-byte token and an empty scenario. The size test above keeps tamano - 1 from
    // wrapping.
    const size_t corte = datos[0] < tamano ? datos[0] : tamano - 1;
    std::string unidad(reinterpret_cast<const char*>(datos + 1), corte);
    std::string escenario(reinterpret_cast<const char*>(datos + 1 + corte), tamano - 1 - corte);
    // Both names are passed on as C strings, so they are cut at their first zero to make the later
    // comparison use the same text. Without a zero, find gives npos and substr keeps the whole
    // string.
    unidad = unidad.substr(0, unidad.find('\0'));
    escenario = escenario.substr(0, escenario.find('\0'));
    char token[32];
    // The call passes no buffer size, so the token and its terminator must fit in these 32 bytes
    // for any unidad. The input length serves as the number, which makes it vary from one input to
    // the next.
    TokenFoso(token, unidad.c_str(), int32_t(tamano));
    // The three values cover a fraction, a negative number and a very large magnitude, which takes
    // many digits if written out in full.
    const float pos[3] = {1.5f, -2.0f, 1e30f};
    char texto[1024];
    // A result of zero or less means no text was made, and that counts as a valid refusal. Only
    // text that was produced has to read back.
    if (TextoFoso(texto, sizeof texto, token, pos, escenario.c_str()) <= 0) return;
    DocumentoMsb* doc = parser.ParseTexto(texto, nullptr);
    if (!doc || !doc->GetRaiz()) std::abort();
    // Quotes and control bytes come back as '_'.
    auto limpia = [](std::string t) {
        for (char& c : t)
            if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
        return t;
    };
    char leido[300] = {};
    // The "?" default makes a missing TOKEN differ from any other expected token.
    doc->GetRaiz()->GetCadenaTag("TOKEN", leido, sizeof leido, "?");
    if (limpia(token) != leido) std::abort();
    // The scenario name is stored inside the POS node, so it is looked up there and not at the
    // root.
    const NodoMsb* p = doc->GetRaiz()->FindTag("POS");
    if (!p) std::abort();
    p->GetCadenaTag("ESC", leido, sizeof leido, "?");
    // Scenario names are expected back cut to 255 characters, which fits leido with its
    // terminator. If text is produced for a 300-byte name, only its first 255 bytes are compared.
    // Cleaning replaces characters one for one, so cutting afterwards gives the same result as
    // cutting before.
    if (limpia(escenario).substr(0, 255) != leido) std::abort();
    parser.FreeDocumento(doc);
}

// The facade climbing action loads its path state into the mission's table.
void PruebaTreparPared(const uint8_t* datos, size_t tamano) {
    // The table is set up once and shared by all inputs, which is why each input has to leave it
    // empty.
    static const bool tabla = EstadoAccionCamino::InitTabla(EstadoAccionCamino::kCapacidadMision) == 0;
    if (!tabla) std::abort();
    Prueba<AUTreparPared>(datos, tamano);
    // Both actions made by Prueba are destroyed by now, after a failed load as well as a good one.
    // A state still alive has lost its owner, and such leftovers would use up the table's capacity
    // over many inputs.
    if (EstadoAccionCamino::GetNumVivos() != 0) std::abort();
}

// A path state's own record: a failed load keeps no parts; a good one saves back the same.
void PruebaCaminoFachada(const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> primera;
    {
        // This is the round trip of Prueba written out again, because the state has its own
        // Serializa and its own fields to check after a failure, while Graba accepts only an
        // AccionUsuario.
        EstadoAccionCamino e;
        LectorFuzz lector(datos, tamano);
        if (e.Serializa(0, &lector) != 0) {
            // After a refused load the state must hold neither a route nor a follower and must not
            // call itself ready.
            if (e.listo || e.ruta || e.seguidor) std::abort();
            return;
        }
        StreamGrabacionEscritura w(64, 64);
        if (e.Serializa(1, &w)) std::abort();
        // Copied to the outer vector because both the writer and the first state end with this
        // scope.
        primera.assign(w.GetDatos(), w.GetDatos() + w.GetTamano());
    }
    EstadoAccionCamino otro;
    LectorFuzz lector(primera.data(), primera.size());
    StreamGrabacionEscritura w(64, 64);
    // Evaluated left to right: the load, then the save, then the comparison. The bytes of w are
    // therefore read only after the second save has filled it.
    if (otro.Serializa(0, &lector) != 0 || otro.Serializa(1, &w) ||
        std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano()) != primera)
        std::abort();
}

} // namespace

// The first byte, modulo 98, picks the check and the rest is its data; a first byte of 200 gives 4
// and loads an AUDispararArma. A new check needs both a case and a larger modulus, and changing
// the modulus sends stored inputs whose first byte is 98 or more to other cases.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Built on the first call and kept, so anything a check changes in this world is still there
    // for the next input.
    static MundoFuzz m;
    // An empty input has no selector byte to read.
    if (tamano < 1) return 0;
    switch (datos[0] % 98) {
        case 97: {
            // A hook action's block may name a rope the world holds.
            ObjetoMundo* cuerda = m.mundo.CreaObjetoClave();
            Prueba<AUUsarGarfio>(datos + 1, tamano - 1);
            // The rope is removed by its key so that the next input starts without it. Creation
            // can give null, and then there is nothing to remove.
            if (cuerda) m.mundo.QuitaObjetosClave(cuerda->GetClave());
            break;
        }
        // The same action as case 97 with no rope created for it, which exercises the load when
        // the block names an object the world lacks.
        case 96: Prueba<AUUsarGarfio>(datos + 1, tamano - 1); break;
        case 95: PruebaCaminoFachada(datos + 1, tamano - 1); break;
        // Goes through its own wrapper because the path state table must exist before the action
        // loads and be empty afterwards.
        case 94: PruebaTreparPared(datos + 1, tamano - 1); break;
        case 93: Prueba<AUSaltarParacaidas>(datos + 1, tamano - 1); break;
        case 92: Prueba<AUUsarComidaPeces>(datos + 1, tamano - 1); break;
        case 91: Prueba<AUUsarRadio>(datos + 1, tamano - 1); break;
        case 90: Prueba<AUUsarTelefono>(datos + 1, tamano - 1); break;
        case 89: Prueba<AULlevarTarvok>(datos + 1, tamano - 1); break;
        case 88: Prueba<AUVolverDueno>(datos + 1, tamano - 1); break;
        case 87: Prueba<AUSilbato>(datos + 1, tamano - 1); break;
        case 86: Prueba<AUApostarse>(datos + 1, tamano - 1); break;
        case 85: Prueba<AUEnterrarse>(datos + 1, tamano - 1); break;
        case 84: Prueba<AUEsconderse>(datos + 1, tamano - 1); break;
        case 83: Prueba<AUExaminar>(datos + 1, tamano - 1); break;
        case 82: Prueba<AUPrismaticos>(datos + 1, tamano - 1); break;
        case 80: Prueba<AUReparar>(datos + 1, tamano - 1); break;
        case 79: Prueba<AUUsarSoplete>(datos + 1, tamano - 1); break;
        case 78: Prueba<AUUsarTenazas>(datos + 1, tamano - 1); break;
        case 77: Prueba<AUManejarExplosivos>(datos + 1, tamano - 1); break;
        case 76: Prueba<AUUsarBotiquin>(datos + 1, tamano - 1); break;
        case 74: Prueba<AUAsociarBombaATrampa>(datos + 1, tamano - 1); break;
        case 73: Prueba<AUTreparCable>(datos + 1, tamano - 1); break;
        case 72: Prueba<AUSoltarEscalaEnrollable>(datos + 1, tamano - 1); break;
        case 71: Prueba<AUTenderTrampaCable>(datos + 1, tamano - 1); break;
        // No action is loaded here. The byte after the selector becomes the cut between token and
        // scenario name.
        case 70: PruebaTextoFoso(datos + 1, tamano - 1); break;
        case 69: Prueba<AUExcavarTrampaFoso>(datos + 1, tamano - 1); break;
        case 68: Prueba<AUPonerCepo>(datos + 1, tamano - 1); break;
        case 67: Prueba<AULadrarDistraer>(datos + 1, tamano - 1); break;
        case 66: Prueba<AUTocarFlauta>(datos + 1, tamano - 1); break;
        case 65: Prueba<AUGolpearPared>(datos + 1, tamano - 1); break;
        case 64: Prueba<AUInteractuar>(datos + 1, tamano - 1); break;
        case 63: Prueba<AUActuarSobre>(datos + 1, tamano - 1); break;
        case 62: Prueba<AUUsarInterruptor>(datos + 1, tamano - 1); break;
        case 61: Prueba<AUDesactivarDetonador>(datos + 1, tamano - 1); break;
        case 60: Prueba<AUDesactivarMinaMarina>(datos + 1, tamano - 1); break;
        case 59: Prueba<AUDetectarExplosivos>(datos + 1, tamano - 1); break;
        case 58: Prueba<AUUsarAscensor>(datos + 1, tamano - 1); break;
        case 57: Prueba<AUUsarArmaEstatica>(datos + 1, tamano - 1); break;
        case 56: Prueba<AUUsarVehiculo>(datos + 1, tamano - 1); break;
        case 55: Prueba<AUUsarEscotilla>(datos + 1, tamano - 1); break;
        case 54: Prueba<AUUsarAsientoArtillero>(datos + 1, tamano - 1); break;
        case 53: Prueba<AUUsarAsientoConductor>(datos + 1, tamano - 1); break;
        case 52: Prueba<AUUsarInteriorVehiculo>(datos + 1, tamano - 1); break;
        case 51: Prueba<AUTirarseDeCabeza>(datos + 1, tamano - 1); break;
        case 50: Prueba<AUSaltarValla>(datos + 1, tamano - 1); break;
        case 49: Prueba<AUEncaramarse>(datos + 1, tamano - 1); break;
        case 48: Prueba<AUEscalar>(datos + 1, tamano - 1); break;
        case 47: Prueba<AUBucear>(datos + 1, tamano - 1); break;
        case 46: Prueba<AUNadar>(datos + 1, tamano - 1); break;
        case 45:
            Prueba<AULanzallamas>(datos + 1, tamano - 1);
            // The same bytes are used twice, first as a saved block and then as an owner name;
            // neither check depends on the other's result.
            PruebaTextoLlama(datos + 1, tamano - 1);
            break;
        case 44: Prueba<AULanzarMolotov>(datos + 1, tamano - 1); break;
        case 43: Prueba<AUUsarBotella>(datos + 1, tamano - 1); break;
        case 42: Prueba<AUComidaPerro>(datos + 1, tamano - 1); break;
        case 41: Prueba<AUApuntarPorTransfer>(datos + 1, tamano - 1); break;
        case 40: Prueba<AUDispararRifle>(datos + 1, tamano - 1); break;
        case 39: Prueba<AUDetenido>(datos + 1, tamano - 1); break;
        case 38: Prueba<AUUsarMuneco>(datos + 1, tamano - 1); break;
        case 37: Prueba<AUManejarSenuelo>(datos + 1, tamano - 1); break;
        case 36: Prueba<AUPonerSenuelo>(datos + 1, tamano - 1); break;
        case 35: Prueba<AUMirarPorTransfer>(datos + 1, tamano - 1); break;
        case 34: Prueba<AULanzarTabaco>(datos + 1, tamano - 1); break;
        case 33: Prueba<AULanzarCuchillo>(datos + 1, tamano - 1); break;
        case 32: Prueba<AUDeslumbrar>(datos + 1, tamano - 1); break;
        case 31: Prueba<AUDispararTirachinas>(datos + 1, tamano - 1); break;
        case 30: Prueba<AUDispararArpon>(datos + 1, tamano - 1); break;
        case 29: Prueba<AULiberarChusma>(datos + 1, tamano - 1); break;
        case 28: Prueba<AUInterrogar>(datos + 1, tamano - 1); break;
        case 27: Prueba<AUPegarseABicho>(datos + 1, tamano - 1); break;
        case 26: Prueba<AUEmpujar>(datos + 1, tamano - 1); break;
        case 25: Prueba<AUNarcotizar>(datos + 1, tamano - 1); break;
        case 24: Prueba<AUAmordazar>(datos + 1, tamano - 1); break;
        case 23: Prueba<AUUsarJeringuilla>(datos + 1, tamano - 1); break;
        case 22: Prueba<AUAtontar>(datos + 1, tamano - 1); break;
        case 21: Prueba<AURomperCuello>(datos + 1, tamano - 1); break;
        case 20: Prueba<AUIrPegaoAPared>(datos + 1, tamano - 1); break;
        case 19: Prueba<AUColarsePorTransfer>(datos + 1, tamano - 1); break;
        case 18: Prueba<AUAbrirCajaFuerte>(datos + 1, tamano - 1); break;
        case 17: Prueba<AUDerribarPuerta>(datos + 1, tamano - 1); break;
        case 16: Prueba<AUForzarCerradura>(datos + 1, tamano - 1); break;
        case 15: Prueba<AUAbrirPuertaConLlave>(datos + 1, tamano - 1); break;
        case 14: Prueba<AUAbrirPuertaInterior>(datos + 1, tamano - 1); break;
        case 13: Prueba<AUSoltarBicho>(datos + 1, tamano - 1); break;
        case 12: Prueba<AUTransportaObjeto>(datos + 1, tamano - 1); break;
        case 11: Prueba<AULlevarMuerto>(datos + 1, tamano - 1); break;
        case 10: Prueba<AUPonerseTraje>(datos + 1, tamano - 1); break;
        case 9: Prueba<AULanzarGranada>(datos + 1, tamano - 1); break;
        case 8: Prueba<AUDistraerAleman>(datos + 1, tamano - 1); break;
        case 7: Prueba<AUBazooka>(datos + 1, tamano - 1); break;
        case 6: Prueba<AUDispararRifleCorto>(datos + 1, tamano - 1); break;
        case 5: Prueba<AUDispararMetralleta>(datos + 1, tamano - 1); break;
        case 4: Prueba<AUDispararArma>(datos + 1, tamano - 1); break;
        case 3: Prueba<AUUsarEscala>(datos + 1, tamano - 1); break;
        case 2: Prueba<AUAcuchillar>(datos + 1, tamano - 1); break;
        case 1: Prueba<AUCoger>(datos + 1, tamano - 1); break;
        // Remainders 0, 75 and 81 have no case of their own and arrive here, so first bytes 75, 98
        // and 173 all load an AUUsarTransfer.
        default: Prueba<AUUsarTransfer>(datos + 1, tamano - 1); break;
    }
    // Failures end the process through abort, so a normal return means the chosen check held.
    return 0;
}
