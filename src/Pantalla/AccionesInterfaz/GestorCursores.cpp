// The cursor table and the cursor manager.
#include "Pantalla/AccionesInterfaz/GestorCursores.h"

#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/Opciones.h"

#include <cstdio>
#include <new>

namespace {

// Frame sequences, each closed by its end frame.
FotogramaCursor fFlecha[] = {{3, "Flecha"}, {1, nullptr}};
// This uses the same bitmap name as the sequence before it, with one tick instead of three. For a
// sequence with a single named frame the tick count changes nothing on screen: UpdateAnimacion
// steps onto the end frame, falls back to the first frame and reports no change.
FotogramaCursor fFlechaB[] = {{1, "Flecha"}, {1, nullptr}};
FotogramaCursor fEnganche[] = {{3, "Enganche"}, {1, nullptr}};
FotogramaCursor fPistola[] = {{1, "Pistola"}, {1, nullptr}};
FotogramaCursor fNPistola[] = {{1, "NPistola"}, {1, nullptr}};
FotogramaCursor fCuchillo1[] = {{1, "Cuchillo1"}, {1, nullptr}};
// The number in each pair is how many calls of UpdateAnimacion the frame lasts. Here five frames
// of two ticks give a loop of 10 calls: calls 1 and 2 belong to Cuchillo1, the second one moves on
// to Cuchillo2, and the tenth returns to Cuchillo1. The end frame takes no time of its own.
FotogramaCursor fCuchillo[] = {{2, "Cuchillo1"}, {2, "Cuchillo2"}, {2, "Cuchillo3"},
                               {2, "Cuchillo4"}, {2, "Cuchillo5"}, {1, nullptr}};
FotogramaCursor fNLCuchi[] = {{1, "NLCuchi"}, {1, nullptr}};
FotogramaCursor fLCuchi[] = {{1, "LCuchi"}, {1, nullptr}};
// Six frames of three ticks make a loop of 18 calls. Each name must match a bitmap in the cursor
// library exactly, because Load looks every frame up by this string.
FotogramaCursor fLCuchiA0[] = {{3, "LCuchiA0"}, {3, "LCuchiA1"}, {3, "LCuchiA2"}, {3, "LCuchiA3"},
                               {3, "LCuchiA4"}, {3, "LCuchiA5"}, {1, nullptr}};
// Fifteen frames of two ticks make a loop of 30 calls. If one bitmap in the middle were absent,
// UpdateAnimacion would go back to the first frame at that point, so the frames after the gap
// would not be shown.
FotogramaCursor fInterr1[] = {{2, "Interr1"},  {2, "Interr2"},  {2, "Interr3"},  {2, "Interr4"},
                              {2, "Interr5"},  {2, "Interr6"},  {2, "Interr7"},  {2, "Interr8"},
                              {2, "Interr9"},  {2, "Interr10"}, {2, "Interr11"}, {2, "Interr12"},
                              {2, "Interr13"}, {2, "Interr14"}, {2, "Interr15"}, {1, nullptr}};
FotogramaCursor fDebug[] = {{1, "Debug"}, {1, nullptr}};
FotogramaCursor fUsar1[] = {{2, "Usar1"}, {2, "Usar2"}, {2, "Usar3"}, {2, "Usar4"}, {2, "Usar5"}, {1, nullptr}};
FotogramaCursor fConduc1[] = {{2, "Conduc1"}, {2, "Conduc2"}, {2, "Conduc3"}, {2, "Conduc4"},
                              {2, "Conduc5"}, {2, "Conduc6"}, {2, "Conduc7"}, {1, nullptr}};
// One tick per frame, so the picture changes on each call and the loop lasts 15 calls, half the
// time of the fifteen-frame sequence with two ticks above.
FotogramaCursor fSelect1[] = {{1, "Select1"},  {1, "Select2"},  {1, "Select3"},  {1, "Select4"},
                              {1, "Select5"},  {1, "Select6"},  {1, "Select7"},  {1, "Select8"},
                              {1, "Select9"},  {1, "Select10"}, {1, "Select11"}, {1, "Select12"},
                              {1, "Select13"}, {1, "Select14"}, {1, "Select15"}, {1, nullptr}};
FotogramaCursor fCoger0[] = {{1, "Coger0"}, {1, nullptr}};
// The loop starts at Coger1 and closes with Coger0, the bitmap that the single-frame sequence
// above shows on its own. Ten frames of one tick last 10 calls.
FotogramaCursor fCoger1[] = {{1, "Coger1"}, {1, "Coger2"}, {1, "Coger3"}, {1, "Coger4"}, {1, "Coger5"}, {1, "Coger6"},
                             {1, "Coger7"}, {1, "Coger8"}, {1, "Coger9"}, {1, "Coger0"}, {1, nullptr}};
FotogramaCursor fNCabeEnInv[] = {{1, "NCabeEnInv"}, {1, nullptr}};
FotogramaCursor fCogerDes[] = {{1, "CogerDes"}, {1, nullptr}};
FotogramaCursor fCamara[] = {{1, "Camara"}, {1, nullptr}};
// Seventeen frames of one tick. The still sequence above has its own bitmap, Camara, which is not
// part of this loop.
FotogramaCursor fCamara1[] = {{1, "Camara1"},  {1, "Camara2"},  {1, "Camara3"},  {1, "Camara4"},  {1, "Camara5"},
                              {1, "Camara6"},  {1, "Camara7"},  {1, "Camara8"},  {1, "Camara9"},  {1, "Camara10"},
                              {1, "Camara11"}, {1, "Camara12"}, {1, "Camara13"}, {1, "Camara14"}, {1, "Camara15"},
                              {1, "Camara16"}, {1, "Camara17"}, {1, nullptr}};
FotogramaCursor fVista2[] = {{1, "Vista2"}, {1, nullptr}};
// The sequence runs forward and back: 0, 1, 2, 3, 2, 1. The return stops at Vista1 because the
// loop itself supplies Vista0 again; repeating Vista0 at the end would hold it for six calls
// instead of three. The whole loop takes 18 calls.
FotogramaCursor fVista0[] = {{3, "Vista0"}, {3, "Vista1"}, {3, "Vista2"}, {3, "Vista3"},
                             {3, "Vista2"}, {3, "Vista1"}, {1, nullptr}};
FotogramaCursor fPtoMira[] = {{1, "PtoMira"}, {1, nullptr}};
FotogramaCursor fnPtoMira[] = {{1, "nPtoMira"}, {1, nullptr}};
FotogramaCursor fKiller[] = {{1, "Killer"}, {1, nullptr}};
FotogramaCursor fEscalar0[] = {{3, "Escalar0"}, {3, "Escalar1"}, {3, "Escalar2"},
                               {3, "Escalar3"}, {3, "Escalar4"}, {1, nullptr}};
FotogramaCursor fNadar0[] = {{3, "Nadar0"}, {3, "Nadar1"}, {3, "Nadar2"}, {3, "Nadar3"}, {3, "Nadar4"},
                             {3, "Nadar5"}, {3, "Nadar6"}, {3, "Nadar7"}, {3, "Nadar8"}, {1, nullptr}};
// A lens cursor has nothing but the end frame, so it has no bitmap of its own: GetImagen returns
// null for it and its picture comes from the contorno that GetCursor returns. The end frame must
// stay, since GetImagen and UpdateAnimacion both read through the pointer to it.
FotogramaCursor fLupa1[] = {{1, nullptr}};
FotogramaCursor fLupa2[] = {{1, nullptr}};
FotogramaCursor fBriefing[] = {{1, "Briefing"}, {1, nullptr}};
FotogramaCursor fDistrae7[] = {{1, "Distrae7"}, {1, nullptr}};
// Eight frames of two ticks, 16 calls in all. The last one, Distrae7, is also the still image of
// the sequence above; each array element keeps its own image pointer, so Load fills both.
FotogramaCursor fDistrae0[] = {{2, "Distrae0"}, {2, "Distrae1"}, {2, "Distrae2"}, {2, "Distrae3"}, {2, "Distrae4"},
                               {2, "Distrae5"}, {2, "Distrae6"}, {2, "Distrae7"}, {1, nullptr}};
FotogramaCursor fDistN0[] = {{2, "DistN0"}, {2, "DistN1"}, {2, "DistN2"}, {2, "DistN3"}, {2, "DistN4"},
                             {2, "DistN5"}, {2, "DistN6"}, {2, "DistN7"}, {1, nullptr}};
FotogramaCursor fNDistN[] = {{1, "NDistN"}, {1, nullptr}};
FotogramaCursor fSaltarV0[] = {{1, "SaltarV0"}, {1, "SaltarV1"}, {1, "SaltarV2"}, {1, "SaltarV3"},
                               {1, "SaltarV4"}, {1, "SaltarV5"}, {1, "SaltarV6"}, {1, "SaltarV7"},
                               {1, "SaltarV8"}, {1, "SaltarV9"}, {1, nullptr}};
FotogramaCursor fExam1[] = {{2, "Exam1"}, {2, "Exam2"}, {2, "Exam3"}, {2, "Exam4"},
                            {2, "Exam5"}, {2, "Exam6"}, {1, nullptr}};
FotogramaCursor fNExam[] = {{1, "NExam"}, {1, nullptr}};
FotogramaCursor fECaja[] = {{1, "ECaja"}, {1, nullptr}};
FotogramaCursor fEMuerto[] = {{1, "EMuerto"}, {1, nullptr}};
FotogramaCursor fEAgujero[] = {{1, "EAgujero"}, {1, nullptr}};
FotogramaCursor fInterc0[] = {{2, "Interc0"}, {2, "Interc1"}, {2, "Interc2"}, {2, "Interc3"}, {2, "Interc4"},
                              {2, "Interc5"}, {2, "Interc6"}, {2, "Interc7"}, {1, nullptr}};
// Two ticks on a lone frame only delay the moment when UpdateAnimacion clears its counter. The
// image stays the same and the method returns false on each call.
FotogramaCursor fUsarInv[] = {{2, "UsarInv"}, {1, nullptr}};
FotogramaCursor fNUsarInv[] = {{2, "NUsarInv"}, {1, nullptr}};
FotogramaCursor fNDBote[] = {{1, "NDBote"}, {1, nullptr}};
FotogramaCursor fDBote[] = {{1, "DBote"}, {1, nullptr}};
FotogramaCursor fNDBoteN[] = {{1, "NDBoteN"}, {1, nullptr}};
FotogramaCursor fDBoteN[] = {{1, "DBoteN"}, {1, nullptr}};
FotogramaCursor fNReparar[] = {{1, "NReparar"}, {1, nullptr}};
FotogramaCursor fReparar0[] = {{2, "Reparar0"}, {2, "Reparar1"}, {2, "Reparar2"},
                               {2, "Reparar3"}, {2, "Reparar4"}, {1, nullptr}};
FotogramaCursor fCable0[] = {{3, "Cable0"}, {3, "Cable1"}, {3, "Cable2"}, {3, "Cable3"}, {3, "Cable4"}, {1, nullptr}};
FotogramaCursor fPoste0[] = {{3, "Poste0"}, {3, "Poste1"}, {3, "Poste2"}, {3, "Poste3"}, {3, "Poste4"}, {1, nullptr}};
FotogramaCursor fGranada[] = {{1, "Granada"}, {1, nullptr}};
FotogramaCursor fNGranada[] = {{1, "NGranada"}, {1, nullptr}};
FotogramaCursor fLanzaGr0[] = {{2, "LanzaGr0"}, {2, "LanzaGr1"}, {2, "LanzaGr2"},
                               {2, "LanzaGr3"}, {2, "LanzaGr4"}, {1, nullptr}};
FotogramaCursor fDetector1[] = {{2, "Detector1"}, {2, "Detector2"}, {2, "Detector3"}, {2, "Detector4"}, {1, nullptr}};
FotogramaCursor fAsomar1[] = {{3, "Asomar1"}, {3, "Asomar2"}, {3, "Asomar3"}, {1, nullptr}};
FotogramaCursor fNAsomar1[] = {{3, "NAsomar1"}, {3, "NAsomar2"}, {3, "NAsomar3"}, {1, nullptr}};
FotogramaCursor fNApVen[] = {{1, "NApVen"}, {1, nullptr}};
FotogramaCursor fApVen[] = {{1, "ApVen"}, {1, nullptr}};
// Forward from 1 to 6 and back to 2, without repeating either end, so the motion has no pause at
// the turn. Ten entries of two ticks make a loop of 20 calls.
FotogramaCursor fPuerta1[] = {{2, "Puerta1"}, {2, "Puerta2"}, {2, "Puerta3"}, {2, "Puerta4"},
                              {2, "Puerta5"}, {2, "Puerta6"}, {2, "Puerta5"}, {2, "Puerta4"},
                              {2, "Puerta3"}, {2, "Puerta2"}, {1, nullptr}};
FotogramaCursor fPuertaC[] = {{1, "PuertaC"}, {1, nullptr}};
FotogramaCursor fAgujero0[] = {{3, "Agujero0"}, {3, "Agujero1"}, {3, "Agujero2"}, {3, "Agujero3"},
                               {3, "Agujero4"}, {3, "Agujero5"}, {1, nullptr}};
FotogramaCursor fNAgujero0[] = {{3, "NAgujero0"}, {3, "NAgujero1"}, {3, "NAgujero2"}, {3, "NAgujero3"},
                                {3, "NAgujero4"}, {3, "NAgujero5"}, {1, nullptr}};
FotogramaCursor fPaso0[] = {{3, "Paso0"}, {3, "Paso1"}, {3, "Paso2"}, {3, "Paso3"},
                            {3, "Paso4"}, {3, "Paso5"}, {1, nullptr}};
// Two swings from the same middle frame: 0 up to 3 and back, then 4, 5, 6 and back through 4. A
// pause is made by repeating an entry, so CondVA3 and CondVA6 appear three times and last six
// calls each. Sixteen entries of two ticks make 32 calls.
FotogramaCursor fCondVA0[] = {{2, "CondVA0"}, {2, "CondVA1"}, {2, "CondVA2"}, {2, "CondVA3"}, {2, "CondVA3"},
                              {2, "CondVA3"}, {2, "CondVA2"}, {2, "CondVA1"}, {2, "CondVA0"}, {2, "CondVA4"},
                              {2, "CondVA5"}, {2, "CondVA6"}, {2, "CondVA6"}, {2, "CondVA6"}, {2, "CondVA5"},
                              {2, "CondVA4"}, {1, nullptr}};
// VehicT7 is entered four times to hold it for four calls, while the other frames last one call
// each time they appear. The loop has 17 entries and passes through VehicT0 once, at the very end,
// before it starts again at VehicT1.
FotogramaCursor fVehicT1[] = {{1, "VehicT1"}, {1, "VehicT2"}, {1, "VehicT3"}, {1, "VehicT4"}, {1, "VehicT5"},
                              {1, "VehicT6"}, {1, "VehicT7"}, {1, "VehicT7"}, {1, "VehicT7"}, {1, "VehicT7"},
                              {1, "VehicT6"}, {1, "VehicT5"}, {1, "VehicT4"}, {1, "VehicT3"}, {1, "VehicT2"},
                              {1, "VehicT1"}, {1, "VehicT0"}, {1, nullptr}};
// Both ends are held for two calls, but in different ways. VehicuA6 is written twice in a row,
// while VehicuA0 closes the list and also opens it, so the wrap shows it twice. Fourteen entries
// of one tick make 14 calls.
FotogramaCursor fVehicuA0[] = {{1, "VehicuA0"}, {1, "VehicuA1"}, {1, "VehicuA2"}, {1, "VehicuA3"}, {1, "VehicuA4"},
                               {1, "VehicuA5"}, {1, "VehicuA6"}, {1, "VehicuA6"}, {1, "VehicuA5"}, {1, "VehicuA4"},
                               {1, "VehicuA3"}, {1, "VehicuA2"}, {1, "VehicuA1"}, {1, "VehicuA0"}, {1, nullptr}};
FotogramaCursor fNVehicuA[] = {{1, "NVehicuA"}, {1, nullptr}};
// Same rhythm as the VehicuA sequence, with its own bitmaps: 14 calls, with a two-call hold at
// frame 6 and another at frame 0 across the wrap.
FotogramaCursor fVehicai0[] = {{1, "Vehicai0"}, {1, "Vehicai1"}, {1, "Vehicai2"}, {1, "Vehicai3"}, {1, "Vehicai4"},
                               {1, "Vehicai5"}, {1, "Vehicai6"}, {1, "Vehicai6"}, {1, "Vehicai5"}, {1, "Vehicai4"},
                               {1, "Vehicai3"}, {1, "Vehicai2"}, {1, "Vehicai1"}, {1, "Vehicai0"}, {1, nullptr}};
FotogramaCursor fNVehicai[] = {{1, "NVehicai"}, {1, nullptr}};
FotogramaCursor fUEscala0[] = {{3, "UEscala0"}, {3, "UEscala1"}, {3, "UEscala2"},
                               {3, "UEscala3"}, {3, "UEscala4"}, {1, nullptr}};
// The array name and the cursor name end in B, but the bitmap asked of the library is plain ApVen.
// Cursors 59 and 72 therefore look up the same image while keeping separate records.
FotogramaCursor fApVenB[] = {{1, "ApVen"}, {1, nullptr}};
FotogramaCursor fNApVenB[] = {{1, "NApVen"}, {1, nullptr}};
FotogramaCursor fSaltVen1[] = {{3, "SaltVen1"}, {3, "SaltVen2"}, {3, "SaltVen3"},
                               {3, "SaltVen4"}, {3, "SaltVen5"}, {1, nullptr}};
FotogramaCursor fSensi1[] = {{2, "Sensi1"}, {2, "Sensi2"}, {2, "Sensi3"}, {2, "Sensi4"},
                             {2, "Sensi5"}, {2, "Sensi6"}, {1, nullptr}};
FotogramaCursor fCurar0[] = {{2, "Curar0"}, {2, "Curar1"}, {2, "Curar2"}, {2, "Curar3"},
                             {2, "Curar4"}, {2, "Curar5"}, {2, "Curar6"}, {1, nullptr}};
FotogramaCursor fNCurar[] = {{1, "NCurar"}, {1, nullptr}};
// Forward and back like Vista0: 0, 1, 2, 3, 2, 1 with three ticks each, 18 calls in all, and no
// frame doubled at the wrap.
FotogramaCursor fCizalla0[] = {{3, "Cizalla0"}, {3, "Cizalla1"}, {3, "Cizalla2"}, {3, "Cizalla3"},
                               {3, "Cizalla2"}, {3, "Cizalla1"}, {1, nullptr}};
FotogramaCursor fNCizalla[] = {{1, "NCizalla"}, {1, nullptr}};
FotogramaCursor fConTena0[] = {{3, "ConTena0"}, {3, "ConTena1"}, {3, "ConTena2"}, {3, "ConTena3"},
                               {3, "ConTena2"}, {3, "ConTena1"}, {1, nullptr}};
// Four frames of one tick: the loop closes every 4 calls, and the picture changes on each of them.
FotogramaCursor fSoplete0[] = {{1, "Soplete0"}, {1, "Soplete1"}, {1, "Soplete2"}, {1, "Soplete3"}, {1, nullptr}};
FotogramaCursor fSopleteN[] = {{1, "SopleteN"}, {1, nullptr}};
FotogramaCursor fConSop0[] = {{1, "ConSop0"}, {1, "ConSop1"}, {1, "ConSop2"},
                              {1, "ConSop3"}, {1, "ConSop4"}, {1, nullptr}};
FotogramaCursor fSigueme1[] = {{1, "Sigueme1"}, {1, nullptr}};
FotogramaCursor fSigueme2[] = {{1, "Sigueme2"}, {1, nullptr}};
FotogramaCursor fQuedate1[] = {{1, "Quedate1"}, {1, nullptr}};
FotogramaCursor fQuedate2[] = {{1, "Quedate2"}, {1, nullptr}};
FotogramaCursor fBazoka[] = {{1, "Bazoka"}, {1, nullptr}};
FotogramaCursor fNBazoka[] = {{1, "NBazoka"}, {1, nullptr}};
FotogramaCursor fPrismat1[] = {{1, "Prismat1"}, {1, nullptr}};
FotogramaCursor fPrismat2[] = {{1, "Prismat2"}, {1, nullptr}};
FotogramaCursor fTirarse0[] = {{3, "Tirarse0"}, {3, "Tirarse1"}, {3, "Tirarse2"},
                               {3, "Tirarse3"}, {3, "Tirarse4"}, {1, nullptr}};
FotogramaCursor fBomba[] = {{1, "Bomba"}, {1, nullptr}};
FotogramaCursor fNBomba[] = {{1, "NBomba"}, {1, nullptr}};
FotogramaCursor fBombaT[] = {{1, "BombaT"}, {1, nullptr}};
FotogramaCursor fNBombaT[] = {{1, "NBombaT"}, {1, nullptr}};
FotogramaCursor fMina[] = {{1, "Mina"}, {1, nullptr}};
FotogramaCursor fNMina[] = {{1, "NMina"}, {1, nullptr}};
FotogramaCursor fMinaContraCarro[] = {{1, "MinaContraCarro"}, {1, nullptr}};
FotogramaCursor fNMinaContraCarro[] = {{1, "NMinaContraCarro"}, {1, nullptr}};
FotogramaCursor fGanzua[] = {{1, "Ganzua"}, {1, nullptr}};
FotogramaCursor fNGanzua[] = {{1, "NGanzua"}, {1, nullptr}};
// The same back-and-forth pattern as Puerta1: 1 to 6, then 5 down to 2. Ten entries of two ticks
// last 20 calls, and Llave1 is not repeated at the end because the wrap brings it back.
FotogramaCursor fLlave1[] = {{2, "Llave1"}, {2, "Llave2"}, {2, "Llave3"}, {2, "Llave4"}, {2, "Llave5"}, {2, "Llave6"},
                             {2, "Llave5"}, {2, "Llave4"}, {2, "Llave3"}, {2, "Llave2"}, {1, nullptr}};
FotogramaCursor fConLlav1[] = {{2, "ConLlav1"}, {2, "ConLlav2"}, {2, "ConLlav3"}, {2, "ConLlav4"},
                               {2, "ConLlav5"}, {2, "ConLlav6"}, {2, "ConLlav5"}, {2, "ConLlav4"},
                               {2, "ConLlav3"}, {2, "ConLlav2"}, {1, nullptr}};
FotogramaCursor fNLlave[] = {{1, "NLlave"}, {1, nullptr}};
FotogramaCursor fRomperCuello[] = {{1, "RomperCuello"}, {1, nullptr}};
FotogramaCursor fNRomperCuello[] = {{1, "NRomperCuello"}, {1, nullptr}};
FotogramaCursor fJerinEsp0[] = {{2, "JerinEsp0"}, {2, "JerinEsp1"}, {2, "JerinEsp2"}, {2, "JerinEsp3"},
                                {2, "JerinEsp4"}, {2, "JerinEsp5"}, {2, "JerinEsp6"}, {1, nullptr}};
FotogramaCursor fNJerinEsp[] = {{1, "NJerinEsp"}, {1, nullptr}};
FotogramaCursor fArriba[] = {{1, "Arriba"}, {1, nullptr}};
FotogramaCursor fAbajo[] = {{1, "Abajo"}, {1, nullptr}};
FotogramaCursor fDesact0[] = {{2, "Desact0"}, {2, "Desact1"}, {2, "Desact2"},
                              {2, "Desact3"}, {2, "Desact4"}, {1, nullptr}};
FotogramaCursor fEsconde0[] = {{2, "Esconde0"}, {2, "Esconde1"}, {2, "Esconde2"}, {2, "Esconde3"},
                               {2, "Esconde4"}, {2, "Esconde5"}, {1, nullptr}};
FotogramaCursor fNEsconde0[] = {{2, "NEsconde0"}, {2, "NEsconde1"}, {2, "NEsconde2"}, {2, "NEsconde3"},
                                {2, "NEsconde4"}, {2, "NEsconde5"}, {1, nullptr}};
FotogramaCursor fSalEsc0[] = {{3, "SalEsc0"}, {3, "SalEsc1"}, {3, "SalEsc2"},
                              {3, "SalEsc3"}, {3, "SalEsc4"}, {1, nullptr}};
FotogramaCursor fEnterrarse[] = {{1, "Enterrarse"}, {1, nullptr}};
FotogramaCursor fNEnterrarse[] = {{1, "NEnterrarse"}, {1, nullptr}};
FotogramaCursor fAtontar[] = {{1, "Atontar"}, {1, nullptr}};
FotogramaCursor fNAtontar[] = {{1, "NAtontar"}, {1, nullptr}};
FotogramaCursor fGolpearPared[] = {{1, "GolpearPared"}, {1, nullptr}};
FotogramaCursor fNGolpearPared[] = {{1, "NGolpearPared"}, {1, nullptr}};
FotogramaCursor fAbrirPuertaInterior[] = {{1, "AbrirPuertaInterior"}, {1, nullptr}};
FotogramaCursor fNAbrirPuertaInterior[] = {{1, "NAbrirPuertaInterior"}, {1, nullptr}};
FotogramaCursor fCerrarPuertaInterior[] = {{1, "CerrarPuertaInterior"}, {1, nullptr}};
FotogramaCursor fNCerrarPuertaInterior[] = {{1, "NCerrarPuertaInterior"}, {1, nullptr}};
FotogramaCursor fMolotov[] = {{1, "Molotov"}, {1, nullptr}};
FotogramaCursor fNMolotov[] = {{1, "NMolotov"}, {1, nullptr}};
// The first frame has no number and the next ones count from 1, so five frames end at TMolotov4.
// The strings are bitmap names and are written out one by one; no code builds them from a base
// name and a counter.
FotogramaCursor fTMolotov[] = {{2, "TMolotov"},  {2, "TMolotov1"}, {2, "TMolotov2"},
                               {2, "TMolotov3"}, {2, "TMolotov4"}, {1, nullptr}};
FotogramaCursor fPegarseABicho0[] = {
    {3, "PegarseABicho0"}, {3, "PegarseABicho1"}, {3, "PegarseABicho2"}, {3, "PegarseABicho3"}, {1, nullptr}};
FotogramaCursor fNPegarseABicho[] = {{1, "NPegarseABicho"}, {1, nullptr}};
FotogramaCursor fEmpujar[] = {{1, "Empujar"}, {1, nullptr}};
FotogramaCursor fNEmpujar[] = {{1, "NEmpujar"}, {1, nullptr}};
FotogramaCursor fComidaPerro[] = {{1, "ComidaPerro"}, {1, nullptr}};
FotogramaCursor fNComidaPerro[] = {{1, "NComidaPerro"}, {1, nullptr}};
FotogramaCursor fCPerroNar[] = {{1, "CPerroNar"}, {1, nullptr}};
FotogramaCursor fNCPerroNar[] = {{1, "NCPerroNar"}, {1, nullptr}};
FotogramaCursor fComidaPeces[] = {{1, "ComidaPeces"}, {1, nullptr}};
FotogramaCursor fNComidaPeces[] = {{1, "NComidaPeces"}, {1, nullptr}};
FotogramaCursor fArpon[] = {{1, "Arpon"}, {1, nullptr}};
FotogramaCursor fNArpon[] = {{1, "NArpon"}, {1, nullptr}};
FotogramaCursor fLanzarTabaco[] = {{1, "LanzarTabaco"}, {1, nullptr}};
FotogramaCursor fNLanzarTabaco[] = {{1, "NLanzarTabaco"}, {1, nullptr}};
FotogramaCursor fMetralleta[] = {{1, "Metralleta"}, {1, nullptr}};
FotogramaCursor fNMetralleta[] = {{1, "NMetralleta"}, {1, nullptr}};
FotogramaCursor fEscalaEnrollable[] = {{1, "EscalaEnrollable"}, {1, nullptr}};
FotogramaCursor fNEscalaEnrollable[] = {{1, "NEscalaEnrollable"}, {1, nullptr}};
FotogramaCursor fAmordazar[] = {{1, "Amordazar"}, {1, nullptr}};
FotogramaCursor fNAmordazar[] = {{1, "NAmordazar"}, {1, nullptr}};
FotogramaCursor fRifleCorto[] = {{1, "RifleCorto"}, {1, nullptr}};
FotogramaCursor fNRifleCorto[] = {{1, "NRifleCorto"}, {1, nullptr}};
FotogramaCursor fCepo[] = {{1, "Cepo"}, {1, nullptr}};
FotogramaCursor fNCepo[] = {{1, "NCepo"}, {1, nullptr}};
// Up from 0 to 4 and back to 1, eight entries of two ticks, 16 calls. The turn frame Foso4 and the
// start frame Foso0 each appear once.
FotogramaCursor fFoso0[] = {{2, "Foso0"}, {2, "Foso1"}, {2, "Foso2"}, {2, "Foso3"}, {2, "Foso4"},
                            {2, "Foso3"}, {2, "Foso2"}, {2, "Foso1"}, {1, nullptr}};
// It has the same length and ticks as Foso0, but the two cursors do not share a position. Each
// record has its own current frame and counter, so changing from one to the other does not carry
// the phase across.
FotogramaCursor fNFoso0[] = {{2, "NFoso0"}, {2, "NFoso1"}, {2, "NFoso2"}, {2, "NFoso3"}, {2, "NFoso4"},
                             {2, "NFoso3"}, {2, "NFoso2"}, {2, "NFoso1"}, {1, nullptr}};
FotogramaCursor fSalirFachada1[] = {{3, "SalirFachada1"}, {3, "SalirFachada2"}, {3, "SalirFachada3"},
                                    {3, "SalirFachada4"}, {3, "SalirFachada5"}, {1, nullptr}};
FotogramaCursor fAutotransfer[] = {{1, "Autotransfer"}, {1, nullptr}};
FotogramaCursor fCableT1[] = {{1, "CableT1"}, {1, nullptr}};
// The number after CableT2 runs from 1 to 10, which is why the last name is CableT210 and not the
// start of another series. Ten frames of two ticks make 20 calls.
FotogramaCursor fCableT21[] = {{2, "CableT21"}, {2, "CableT22"},  {2, "CableT23"}, {2, "CableT24"},
                               {2, "CableT25"}, {2, "CableT26"},  {2, "CableT27"}, {2, "CableT28"},
                               {2, "CableT29"}, {2, "CableT210"}, {1, nullptr}};
FotogramaCursor fNCableT[] = {{1, "NCableT"}, {1, nullptr}};
// BombaTrampa1 is listed on both sides of BombaTrampa2 to give the way back: base, 1, 2, 1. Four
// entries of three ticks make 12 calls.
FotogramaCursor fBombaTrampa[] = {
    {3, "BombaTrampa"}, {3, "BombaTrampa1"}, {3, "BombaTrampa2"}, {3, "BombaTrampa1"}, {1, nullptr}};
FotogramaCursor fEspiaMirar[] = {{1, "EspiaMirar"}, {1, nullptr}};
FotogramaCursor fEspiaVeAPunto[] = {{1, "EspiaVeAPunto"}, {1, nullptr}};
FotogramaCursor fNEspiaVeAPunto[] = {{1, "NEspiaVeAPunto"}, {1, nullptr}};
FotogramaCursor fPtoMGen[] = {{1, "PtoMGen"}, {1, nullptr}};
FotogramaCursor fNPtoMGen[] = {{1, "NPtoMGen"}, {1, nullptr}};
FotogramaCursor fInterrogar[] = {{1, "Interrogar"}, {1, nullptr}};
FotogramaCursor fNInterrogar[] = {{1, "NInterrogar"}, {1, nullptr}};
FotogramaCursor fTirachinas[] = {{1, "Tirachinas"}, {1, nullptr}};
FotogramaCursor fNTirachinas[] = {{1, "NTirachinas"}, {1, nullptr}};
FotogramaCursor fMuneco[] = {{1, "Muneco"}, {1, nullptr}};
FotogramaCursor fNMuneco[] = {{1, "NMuneco"}, {1, nullptr}};
FotogramaCursor fSenuelo[] = {{1, "Senuelo"}, {1, nullptr}};
FotogramaCursor fNSenuelo[] = {{1, "NSenuelo"}, {1, nullptr}};
FotogramaCursor fRobar0[] = {{2, "Robar0"}, {2, "Robar1"}, {2, "Robar2"}, {2, "Robar3"},
                             {2, "Robar4"}, {2, "Robar5"}, {2, "Robar6"}, {1, nullptr}};
FotogramaCursor fEscape[] = {{1, "Escape"}, {1, nullptr}};
// This loop does repeat its first frame at the end. Inter1 closes one round and opens the next, so
// it is held for four calls across the wrap, while Inter4 at the turn lasts two. Seven entries
// give 14 calls.
FotogramaCursor fInter1[] = {{2, "Inter1"}, {2, "Inter2"}, {2, "Inter3"}, {2, "Inter4"},
                             {2, "Inter3"}, {2, "Inter2"}, {2, "Inter1"}, {1, nullptr}};
FotogramaCursor fNarcotizar[] = {{1, "Narcotizar"}, {1, nullptr}};
FotogramaCursor fNNarcotizar[] = {{1, "NNarcotizar"}, {1, nullptr}};
// Ten frames of two ticks, 20 calls. The cursor takes its name from the first frame, and
// AICogerZodiak asks for it as Zodiak0, with the N sequence below as its counterpart.
FotogramaCursor fZodiak0[] = {{2, "Zodiak0"}, {2, "Zodiak1"}, {2, "Zodiak2"}, {2, "Zodiak3"},
                              {2, "Zodiak4"}, {2, "Zodiak5"}, {2, "Zodiak6"}, {2, "Zodiak7"},
                              {2, "Zodiak8"}, {2, "Zodiak9"}, {1, nullptr}};
FotogramaCursor fNZodiak0[] = {{2, "NZodiak0"}, {2, "NZodiak1"}, {2, "NZodiak2"}, {2, "NZodiak3"},
                               {2, "NZodiak4"}, {2, "NZodiak5"}, {2, "NZodiak6"}, {2, "NZodiak7"},
                               {2, "NZodiak8"}, {2, "NZodiak9"}, {1, nullptr}};
FotogramaCursor fGolpearConBotella[] = {{1, "GolpearConBotella"}, {1, nullptr}};
FotogramaCursor fNGolpearConBotella[] = {{1, "NGolpearConBotella"}, {1, nullptr}};
FotogramaCursor fPuntoParacaidas[] = {{1, "PuntoParacaidas"}, {1, nullptr}};
FotogramaCursor fNPuntoParacaidas[] = {{1, "NPuntoParacaidas"}, {1, nullptr}};
FotogramaCursor fEspejo[] = {{1, "Espejo"}, {1, nullptr}};
FotogramaCursor fNEspejo[] = {{1, "NEspejo"}, {1, nullptr}};
FotogramaCursor fGarfio10[] = {{2, "Garfio10"}, {2, "Garfio11"}, {2, "Garfio12"},
                               {2, "Garfio13"}, {2, "Garfio14"}, {1, nullptr}};
FotogramaCursor fNGarfio10[] = {{2, "NGarfio10"}, {2, "NGarfio11"}, {2, "NGarfio12"},
                                {2, "NGarfio13"}, {2, "NGarfio14"}, {1, nullptr}};
FotogramaCursor fEGarfio[] = {{1, "EGarfio"}, {1, nullptr}};
// Nine frames numbered 21 to 29, 18 calls. They belong to a different cursor from the Garfio10 to
// Garfio14 series above, although the names follow the same pattern.
FotogramaCursor fGarfio21[] = {{2, "Garfio21"}, {2, "Garfio22"}, {2, "Garfio23"}, {2, "Garfio24"}, {2, "Garfio25"},
                               {2, "Garfio26"}, {2, "Garfio27"}, {2, "Garfio28"}, {2, "Garfio29"}, {1, nullptr}};
FotogramaCursor fNFlecha[] = {{1, "NFlecha"}, {1, nullptr}};
FotogramaCursor fVolverConDueno[] = {{1, "VolverConDueno"}, {1, nullptr}};
FotogramaCursor fBombaHumo[] = {{1, "BombaHumo"}, {1, nullptr}};
FotogramaCursor fNBombaHumo[] = {{1, "NBombaHumo"}, {1, nullptr}};
FotogramaCursor fHumoVen[] = {{2, "HumoVen"},  {2, "HumoVen1"}, {2, "HumoVen2"},
                              {2, "HumoVen3"}, {2, "HumoVen4"}, {1, nullptr}};
FotogramaCursor fBombaGas[] = {{1, "BombaGas"}, {1, nullptr}};
FotogramaCursor fNBombaGas[] = {{1, "NBombaGas"}, {1, nullptr}};
// Four frames of two ticks, 8 calls; here too the first frame has no number and the count starts
// at 1.
FotogramaCursor fGasTransfer[] = {
    {2, "GasTransfer"}, {2, "GasTransfer1"}, {2, "GasTransfer2"}, {2, "GasTransfer3"}, {1, nullptr}};
// Nine frames of two ticks make 18 calls, and the N sequence below keeps the same count and timing
// with its own bitmaps.
FotogramaCursor fEscSab0[] = {{2, "EscSab0"}, {2, "EscSab1"}, {2, "EscSab2"}, {2, "EscSab3"}, {2, "EscSab4"},
                              {2, "EscSab5"}, {2, "EscSab6"}, {2, "EscSab7"}, {2, "EscSab8"}, {1, nullptr}};
FotogramaCursor fNEscSab0[] = {{2, "NEscSab0"}, {2, "NEscSab1"}, {2, "NEscSab2"}, {2, "NEscSab3"}, {2, "NEscSab4"},
                               {2, "NEscSab5"}, {2, "NEscSab6"}, {2, "NEscSab7"}, {2, "NEscSab8"}, {1, nullptr}};
FotogramaCursor fParaca[] = {{1, "Paraca"}, {1, nullptr}};

// Names by cursor index; the position in this list is the index, so the order must be the one
// InitTablaCursores uses. Inserting a name in the middle shifts the ones after it and leaves them
// out of step with the records. Espejo, for example, is entry 185 here and record 185 there. These
// are cursor names, not bitmap names: FlechaB shows the bitmap Flecha, and Lupa1 has no frame
// bitmap at all.
const char* const kNombres[kNumCursores] = {"Flecha",
                                            "FlechaB",
                                            "Enganche",
                                            "Pistola",
                                            "NPistola",
                                            "Cuchillo1",
                                            "Cuchillo",
                                            "NLCuchi",
                                            "LCuchi",
                                            "LCuchiA0",
                                            "Interr1",
                                            "Debug",
                                            "Usar1",
                                            "Conduc1",
                                            "Select1",
                                            "Coger0",
                                            "Coger1",
                                            "NCabeEnInv",
                                            "CogerDes",
                                            "Camara",
                                            "Camara1",
                                            "Vista2",
                                            "Vista0",
                                            "PtoMira",
                                            "nPtoMira",
                                            "Killer",
                                            "Escalar0",
                                            "Nadar0",
                                            "Lupa1",
                                            "Lupa2",
                                            "Briefing",
                                            "Distrae7",
                                            "Distrae0",
                                            "DistN0",
                                            "NDistN",
                                            "SaltarV0",
                                            "Exam1",
                                            "NExam",
                                            "ECaja",
                                            "EMuerto",
                                            "EAgujero",
                                            "Interc0",
                                            "UsarInv",
                                            "NUsarInv",
                                            "NDBote",
                                            "DBote",
                                            "NDBoteN",
                                            "DBoteN",
                                            "NReparar",
                                            "Reparar0",
                                            "Cable0",
                                            "Poste0",
                                            "Granada",
                                            "NGranada",
                                            "LanzaGr0",
                                            "Detector1",
                                            "Asomar1",
                                            "NAsomar1",
                                            "NApVen",
                                            "ApVen",
                                            "Puerta1",
                                            "PuertaC",
                                            "Agujero0",
                                            "NAgujero0",
                                            "Paso0",
                                            "CondVA0",
                                            "VehicT1",
                                            "VehicuA0",
                                            "NVehicuA",
                                            "Vehicai0",
                                            "NVehicai",
                                            "UEscala0",
                                            "ApVenB",
                                            "NApVenB",
                                            "SaltVen1",
                                            "Sensi1",
                                            "Curar0",
                                            "NCurar",
                                            "Cizalla0",
                                            "NCizalla",
                                            "ConTena0",
                                            "Soplete0",
                                            "SopleteN",
                                            "ConSop0",
                                            "Sigueme1",
                                            "Sigueme2",
                                            "Quedate1",
                                            "Quedate2",
                                            "Bazoka",
                                            "NBazoka",
                                            "Prismat1",
                                            "Prismat2",
                                            "Tirarse0",
                                            "Bomba",
                                            "NBomba",
                                            "BombaT",
                                            "NBombaT",
                                            "Mina",
                                            "NMina",
                                            "MinaContraCarro",
                                            "NMinaContraCarro",
                                            "Ganzua",
                                            "NGanzua",
                                            "Llave1",
                                            "ConLlav1",
                                            "NLlave",
                                            "RomperCuello",
                                            "NRomperCuello",
                                            "JerinEsp0",
                                            "NJerinEsp",
                                            "Arriba",
                                            "Abajo",
                                            "Desact0",
                                            "Esconde0",
                                            "NEsconde0",
                                            "SalEsc0",
                                            "Enterrarse",
                                            "NEnterrarse",
                                            "Atontar",
                                            "NAtontar",
                                            "GolpearPared",
                                            "NGolpearPared",
                                            "AbrirPuertaInterior",
                                            "NAbrirPuertaInterior",
                                            "CerrarPuertaInterior",
                                            "NCerrarPuertaInterior",
                                            "Molotov",
                                            "NMolotov",
                                            "TMolotov",
                                            "PegarseABicho0",
                                            "NPegarseABicho",
                                            "Empujar",
                                            "NEmpujar",
                                            "ComidaPerro",
                                            "NComidaPerro",
                                            "CPerroNar",
                                            "NCPerroNar",
                                            "ComidaPeces",
                                            "NComidaPeces",
                                            "Arpon",
                                            "NArpon",
                                            "LanzarTabaco",
                                            "NLanzarTabaco",
                                            "Metralleta",
                                            "NMetralleta",
                                            "EscalaEnrollable",
                                            "NEscalaEnrollable",
                                            "Amordazar",
                                            "NAmordazar",
                                            "RifleCorto",
                                            "NRifleCorto",
                                            "Cepo",
                                            "NCepo",
                                            "Foso0",
                                            "NFoso0",
                                            "SalirFachada1",
                                            "Autotransfer",
                                            "CableT1",
                                            "CableT21",
                                            "NCableT",
                                            "BombaTrampa",
                                            "EspiaMirar",
                                            "EspiaVeAPunto",
                                            "NEspiaVeAPunto",
                                            "PtoMGen",
                                            "NPtoMGen",
                                            "Interrogar",
                                            "NInterrogar",
                                            "Tirachinas",
                                            "NTirachinas",
                                            "Muneco",
                                            "NMuneco",
                                            "Senuelo",
                                            "NSenuelo",
                                            "Robar0",
                                            "Escape",
                                            "Inter1",
                                            "Narcotizar",
                                            "NNarcotizar",
                                            "Zodiak0",
                                            "NZodiak0",
                                            "GolpearConBotella",
                                            "NGolpearConBotella",
                                            "PuntoParacaidas",
                                            "NPuntoParacaidas",
                                            "Espejo",
                                            "NEspejo",
                                            "Garfio10",
                                            "NGarfio10",
                                            "EGarfio",
                                            "Garfio21",
                                            "NFlecha",
                                            "VolverConDueno",
                                            "BombaHumo",
                                            "NBombaHumo",
                                            "HumoVen",
                                            "BombaGas",
                                            "NBombaGas",
                                            "GasTransfer",
                                            "EscSab0",
                                            "NEscSab0",
                                            "Paraca"};

// The bounds test that the public functions below apply before they touch the table or the names.
// It rejects negative indices and also kNumCursores itself, although the table has a record there:
// that extra record has no frames.
bool EnTabla(int32_t i) { return i >= 0 && i < kNumCursores; }

// The record an index shows: cursor 75 for the replaceable ones while NOVIOLETAS is on.
Cursor& Mostrado(int32_t i) {
    // No bounds test is made here, so callers must have passed EnTabla first.
    Cursor& c = g_TablaCursores[i];
    // A missing options object counts as the option being off. While it is on, the replaceable
    // cursors share one record, and with it one current frame and one counter: updating cursor 11
    // and then cursor 25 moves the animation of record 75 twice. Cursor 75 is itself marked
    // replaceable and simply maps to itself.
    return c.sustituible && g_Opciones && g_Opciones->noVioletas ? g_TablaCursores[GestorCursores::kSustituto] : c;
}

// Clears the bitmap pointers that Load stored in the table and in the frame arrays. Release calls
// it before deleting the library they were obtained from, so no record keeps a pointer into a
// deleted library. The current frame and the counter are left as they are.
void OlvidaImagenes() {
    // The range covers the whole array, the extra last record included. That record has a null
    // first frame, which is why the inner loop tests the pointer before reading the name.
    for (Cursor& c : g_TablaCursores) {
        // The walk stops at the end frame, recognised by its null name. A sequence without one
        // would make this loop, and the one in Load, run past its array.
        for (FotogramaCursor* f = c.primero; f && f->nombre; f++) f->imagen = nullptr;
        // Only the lens records ever hold a contorno, but clearing it for each record avoids a
        // special case.
        c.contorno = nullptr;
    }
}

} // namespace

// One table for the whole program, not one per manager. Load writes image pointers into it and
// Release clears them for all the cursors, so two managers loaded at the same time would overwrite
// and clear each other's images. The one record beyond kNumCursores closes the table and has no
// frames.
Cursor g_TablaCursores[kNumCursores + 1];

// Puts a record in its starting state, at the first frame and with no time counted. It stores the
// pointers it is given without copying, so the frame array and the contorno name must outlive the
// table; the callers here pass static arrays and string literals.
void Cursor::Init(int32_t i, FotogramaCursor* fotogramas, bool sust, int32_t tipo, const char* contornoNombre,
                  bool esLupa) {
    // The index is passed separately from the subscript that selects the record, so each line of
    // InitTablaCursores has to give the same number twice.
    indice = i;
    // primero stays fixed as the point to return to, while actual moves along the array as the
    // animation runs. Both point into the same array, which is what lets UpdateAnimacion step with
    // actual + 1.
    primero = actual = fotogramas;
    sustituible = sust;
    // Counts the calls spent on the current frame, not since the start of the loop.
    // UpdateAnimacion sets it back to zero each time the frame's time is up.
    ticks = 0;
    tipoLupa = tipo;
    nombreContorno = contornoNombre;
    // The bitmap is unknown until Load looks nombreContorno up. Running Init again on a loaded
    // record would therefore drop its contorno until the next Load, whereas the images in the
    // frame array would remain.
    contorno = nullptr;
    lupa = esLupa;
}

// Binds each index to its frames and properties. The arguments after the frames are: replaceable,
// lens type, contorno name and lens flag. Most entries use false, 0, null and false, so the lines
// that differ are the ones to look at. The order must follow kNombres, since the same index is
// used for both. Calling it again also puts the animations back at their first frame.
void InitTablaCursores() {
    g_TablaCursores[0].Init(0, fFlecha, false, 0, nullptr, false);
    g_TablaCursores[1].Init(1, fFlechaB, false, 0, nullptr, false);
    g_TablaCursores[2].Init(2, fEnganche, false, 0, nullptr, false);
    g_TablaCursores[3].Init(3, fPistola, false, 0, nullptr, false);
    g_TablaCursores[4].Init(4, fNPistola, false, 0, nullptr, false);
    g_TablaCursores[5].Init(5, fCuchillo1, false, 0, nullptr, false);
    g_TablaCursores[6].Init(6, fCuchillo, false, 0, nullptr, false);
    g_TablaCursores[7].Init(7, fNLCuchi, false, 0, nullptr, false);
    g_TablaCursores[8].Init(8, fLCuchi, false, 0, nullptr, false);
    g_TablaCursores[9].Init(9, fLCuchiA0, false, 0, nullptr, false);
    g_TablaCursores[10].Init(10, fInterr1, false, 0, nullptr, false);
    // The first replaceable entry. The true makes Mostrado give record 75 in its place while the
    // noVioletas option is on; with the option off it shows its own frames.
    g_TablaCursores[11].Init(11, fDebug, true, 0, nullptr, false);
    g_TablaCursores[12].Init(12, fUsar1, false, 0, nullptr, false);
    g_TablaCursores[13].Init(13, fConduc1, false, 0, nullptr, false);
    g_TablaCursores[14].Init(14, fSelect1, false, 0, nullptr, false);
    g_TablaCursores[15].Init(15, fCoger0, false, 0, nullptr, false);
    g_TablaCursores[16].Init(16, fCoger1, false, 0, nullptr, false);
    g_TablaCursores[17].Init(17, fNCabeEnInv, false, 0, nullptr, false);
    g_TablaCursores[18].Init(18, fCogerDes, false, 0, nullptr, false);
    g_TablaCursores[19].Init(19, fCamara, false, 0, nullptr, false);
    g_TablaCursores[20].Init(20, fCamara1, false, 0, nullptr, false);
    g_TablaCursores[21].Init(21, fVista2, false, 0, nullptr, false);
    g_TablaCursores[22].Init(22, fVista0, false, 0, nullptr, false);
    g_TablaCursores[23].Init(23, fPtoMira, false, 0, nullptr, false);
    g_TablaCursores[24].Init(24, fnPtoMira, false, 0, nullptr, false);
    g_TablaCursores[25].Init(25, fKiller, true, 0, nullptr, false);
    g_TablaCursores[26].Init(26, fEscalar0, false, 0, nullptr, false);
    g_TablaCursores[27].Init(27, fNadar0, false, 0, nullptr, false);
    // The two lens entries are the only ones with a lens type, a contorno name and the lens flag.
    // The three go together: GetTipoLupa, GetCursor and IsLupa each read one of them, and none is
    // derived from another.
    g_TablaCursores[28].Init(28, fLupa1, false, 1, "CONTORNOLUPA", true);
    // Differs from the entry before it in its type, 2 instead of 1. Both name the same contorno,
    // so Load makes the same lookup twice and each record keeps its own pointer.
    g_TablaCursores[29].Init(29, fLupa2, false, 2, "CONTORNOLUPA", true);
    g_TablaCursores[30].Init(30, fBriefing, true, 0, nullptr, false);
    g_TablaCursores[31].Init(31, fDistrae7, false, 0, nullptr, false);
    g_TablaCursores[32].Init(32, fDistrae0, false, 0, nullptr, false);
    g_TablaCursores[33].Init(33, fDistN0, false, 0, nullptr, false);
    g_TablaCursores[34].Init(34, fNDistN, false, 0, nullptr, false);
    g_TablaCursores[35].Init(35, fSaltarV0, false, 0, nullptr, false);
    g_TablaCursores[36].Init(36, fExam1, false, 0, nullptr, false);
    g_TablaCursores[37].Init(37, fNExam, false, 0, nullptr, false);
    g_TablaCursores[38].Init(38, fECaja, false, 0, nullptr, false);
    g_TablaCursores[39].Init(39, fEMuerto, false, 0, nullptr, false);
    g_TablaCursores[40].Init(40, fEAgujero, false, 0, nullptr, false);
    g_TablaCursores[41].Init(41, fInterc0, false, 0, nullptr, false);
    g_TablaCursores[42].Init(42, fUsarInv, false, 0, nullptr, false);
    g_TablaCursores[43].Init(43, fNUsarInv, false, 0, nullptr, false);
    g_TablaCursores[44].Init(44, fNDBote, false, 0, nullptr, false);
    g_TablaCursores[45].Init(45, fDBote, false, 0, nullptr, false);
    g_TablaCursores[46].Init(46, fNDBoteN, false, 0, nullptr, false);
    g_TablaCursores[47].Init(47, fDBoteN, false, 0, nullptr, false);
    g_TablaCursores[48].Init(48, fNReparar, false, 0, nullptr, false);
    g_TablaCursores[49].Init(49, fReparar0, false, 0, nullptr, false);
    g_TablaCursores[50].Init(50, fCable0, false, 0, nullptr, false);
    g_TablaCursores[51].Init(51, fPoste0, false, 0, nullptr, false);
    g_TablaCursores[52].Init(52, fGranada, false, 0, nullptr, false);
    g_TablaCursores[53].Init(53, fNGranada, false, 0, nullptr, false);
    g_TablaCursores[54].Init(54, fLanzaGr0, false, 0, nullptr, false);
    g_TablaCursores[55].Init(55, fDetector1, false, 0, nullptr, false);
    g_TablaCursores[56].Init(56, fAsomar1, false, 0, nullptr, false);
    g_TablaCursores[57].Init(57, fNAsomar1, false, 0, nullptr, false);
    g_TablaCursores[58].Init(58, fNApVen, false, 0, nullptr, false);
    g_TablaCursores[59].Init(59, fApVen, false, 0, nullptr, false);
    g_TablaCursores[60].Init(60, fPuerta1, false, 0, nullptr, false);
    g_TablaCursores[61].Init(61, fPuertaC, false, 0, nullptr, false);
    g_TablaCursores[62].Init(62, fAgujero0, false, 0, nullptr, false);
    g_TablaCursores[63].Init(63, fNAgujero0, false, 0, nullptr, false);
    g_TablaCursores[64].Init(64, fPaso0, false, 0, nullptr, false);
    g_TablaCursores[65].Init(65, fCondVA0, false, 0, nullptr, false);
    g_TablaCursores[66].Init(66, fVehicT1, false, 0, nullptr, false);
    g_TablaCursores[67].Init(67, fVehicuA0, false, 0, nullptr, false);
    g_TablaCursores[68].Init(68, fNVehicuA, false, 0, nullptr, false);
    g_TablaCursores[69].Init(69, fVehicai0, false, 0, nullptr, false);
    g_TablaCursores[70].Init(70, fNVehicai, false, 0, nullptr, false);
    g_TablaCursores[71].Init(71, fUEscala0, false, 0, nullptr, false);
    // In this pair the plain cursor comes first and the N one second, the opposite of entries 58
    // and 59, which ask for the same two bitmaps. An index from one pair cannot be turned into the
    // other by adding a fixed offset.
    g_TablaCursores[72].Init(72, fApVenB, false, 0, nullptr, false);
    g_TablaCursores[73].Init(73, fNApVenB, false, 0, nullptr, false);
    g_TablaCursores[74].Init(74, fSaltVen1, false, 0, nullptr, false);
    // The record that stands in for others. Its position matters beyond its own use, because
    // kSustituto refers to it by index; moving it means changing that constant too.
    g_TablaCursores[75].Init(75, fSensi1, true, 0, nullptr, false);
    g_TablaCursores[76].Init(76, fCurar0, false, 0, nullptr, false);
    g_TablaCursores[77].Init(77, fNCurar, false, 0, nullptr, false);
    g_TablaCursores[78].Init(78, fCizalla0, false, 0, nullptr, false);
    g_TablaCursores[79].Init(79, fNCizalla, false, 0, nullptr, false);
    g_TablaCursores[80].Init(80, fConTena0, false, 0, nullptr, false);
    g_TablaCursores[81].Init(81, fSoplete0, false, 0, nullptr, false);
    g_TablaCursores[82].Init(82, fSopleteN, false, 0, nullptr, false);
    g_TablaCursores[83].Init(83, fConSop0, false, 0, nullptr, false);
    g_TablaCursores[84].Init(84, fSigueme1, false, 0, nullptr, false);
    g_TablaCursores[85].Init(85, fSigueme2, false, 0, nullptr, false);
    g_TablaCursores[86].Init(86, fQuedate1, false, 0, nullptr, false);
    g_TablaCursores[87].Init(87, fQuedate2, false, 0, nullptr, false);
    g_TablaCursores[88].Init(88, fBazoka, false, 0, nullptr, false);
    // The replaceable flag belongs to a single entry, not to a pair: this one has it and entry 88
    // before it does not.
    g_TablaCursores[89].Init(89, fNBazoka, true, 0, nullptr, false);
    g_TablaCursores[90].Init(90, fPrismat1, false, 0, nullptr, false);
    g_TablaCursores[91].Init(91, fPrismat2, false, 0, nullptr, false);
    g_TablaCursores[92].Init(92, fTirarse0, false, 0, nullptr, false);
    g_TablaCursores[93].Init(93, fBomba, false, 0, nullptr, false);
    g_TablaCursores[94].Init(94, fNBomba, false, 0, nullptr, false);
    g_TablaCursores[95].Init(95, fBombaT, false, 0, nullptr, false);
    g_TablaCursores[96].Init(96, fNBombaT, false, 0, nullptr, false);
    g_TablaCursores[97].Init(97, fMina, false, 0, nullptr, false);
    g_TablaCursores[98].Init(98, fNMina, false, 0, nullptr, false);
    g_TablaCursores[99].Init(99, fMinaContraCarro, false, 0, nullptr, false);
    g_TablaCursores[100].Init(100, fNMinaContraCarro, false, 0, nullptr, false);
    g_TablaCursores[101].Init(101, fGanzua, false, 0, nullptr, false);
    g_TablaCursores[102].Init(102, fNGanzua, false, 0, nullptr, false);
    g_TablaCursores[103].Init(103, fLlave1, false, 0, nullptr, false);
    g_TablaCursores[104].Init(104, fConLlav1, false, 0, nullptr, false);
    // Three replaceable entries in a row, 105 to 107. With the option on, the three show the same
    // record 75 and cannot be told apart on screen.
    g_TablaCursores[105].Init(105, fNLlave, true, 0, nullptr, false);
    g_TablaCursores[106].Init(106, fRomperCuello, true, 0, nullptr, false);
    g_TablaCursores[107].Init(107, fNRomperCuello, true, 0, nullptr, false);
    g_TablaCursores[108].Init(108, fJerinEsp0, false, 0, nullptr, false);
    g_TablaCursores[109].Init(109, fNJerinEsp, false, 0, nullptr, false);
    g_TablaCursores[110].Init(110, fArriba, false, 0, nullptr, false);
    g_TablaCursores[111].Init(111, fAbajo, false, 0, nullptr, false);
    g_TablaCursores[112].Init(112, fDesact0, false, 0, nullptr, false);
    g_TablaCursores[113].Init(113, fEsconde0, false, 0, nullptr, false);
    g_TablaCursores[114].Init(114, fNEsconde0, false, 0, nullptr, false);
    g_TablaCursores[115].Init(115, fSalEsc0, false, 0, nullptr, false);
    g_TablaCursores[116].Init(116, fEnterrarse, false, 0, nullptr, false);
    g_TablaCursores[117].Init(117, fNEnterrarse, false, 0, nullptr, false);
    g_TablaCursores[118].Init(118, fAtontar, false, 0, nullptr, false);
    g_TablaCursores[119].Init(119, fNAtontar, false, 0, nullptr, false);
    g_TablaCursores[120].Init(120, fGolpearPared, false, 0, nullptr, false);
    g_TablaCursores[121].Init(121, fNGolpearPared, false, 0, nullptr, false);
    g_TablaCursores[122].Init(122, fAbrirPuertaInterior, false, 0, nullptr, false);
    g_TablaCursores[123].Init(123, fNAbrirPuertaInterior, false, 0, nullptr, false);
    g_TablaCursores[124].Init(124, fCerrarPuertaInterior, false, 0, nullptr, false);
    g_TablaCursores[125].Init(125, fNCerrarPuertaInterior, false, 0, nullptr, false);
    g_TablaCursores[126].Init(126, fMolotov, false, 0, nullptr, false);
    g_TablaCursores[127].Init(127, fNMolotov, false, 0, nullptr, false);
    g_TablaCursores[128].Init(128, fTMolotov, false, 0, nullptr, false);
    g_TablaCursores[129].Init(129, fPegarseABicho0, false, 0, nullptr, false);
    g_TablaCursores[130].Init(130, fNPegarseABicho, false, 0, nullptr, false);
    g_TablaCursores[131].Init(131, fEmpujar, false, 0, nullptr, false);
    g_TablaCursores[132].Init(132, fNEmpujar, false, 0, nullptr, false);
    g_TablaCursores[133].Init(133, fComidaPerro, false, 0, nullptr, false);
    g_TablaCursores[134].Init(134, fNComidaPerro, false, 0, nullptr, false);
    g_TablaCursores[135].Init(135, fCPerroNar, false, 0, nullptr, false);
    g_TablaCursores[136].Init(136, fNCPerroNar, false, 0, nullptr, false);
    g_TablaCursores[137].Init(137, fComidaPeces, false, 0, nullptr, false);
    g_TablaCursores[138].Init(138, fNComidaPeces, false, 0, nullptr, false);
    g_TablaCursores[139].Init(139, fArpon, false, 0, nullptr, false);
    g_TablaCursores[140].Init(140, fNArpon, false, 0, nullptr, false);
    g_TablaCursores[141].Init(141, fLanzarTabaco, false, 0, nullptr, false);
    g_TablaCursores[142].Init(142, fNLanzarTabaco, false, 0, nullptr, false);
    g_TablaCursores[143].Init(143, fMetralleta, false, 0, nullptr, false);
    g_TablaCursores[144].Init(144, fNMetralleta, false, 0, nullptr, false);
    g_TablaCursores[145].Init(145, fEscalaEnrollable, false, 0, nullptr, false);
    g_TablaCursores[146].Init(146, fNEscalaEnrollable, false, 0, nullptr, false);
    g_TablaCursores[147].Init(147, fAmordazar, false, 0, nullptr, false);
    g_TablaCursores[148].Init(148, fNAmordazar, true, 0, nullptr, false);
    g_TablaCursores[149].Init(149, fRifleCorto, false, 0, nullptr, false);
    g_TablaCursores[150].Init(150, fNRifleCorto, false, 0, nullptr, false);
    g_TablaCursores[151].Init(151, fCepo, false, 0, nullptr, false);
    g_TablaCursores[152].Init(152, fNCepo, false, 0, nullptr, false);
    g_TablaCursores[153].Init(153, fFoso0, false, 0, nullptr, false);
    g_TablaCursores[154].Init(154, fNFoso0, false, 0, nullptr, false);
    g_TablaCursores[155].Init(155, fSalirFachada1, false, 0, nullptr, false);
    g_TablaCursores[156].Init(156, fAutotransfer, false, 0, nullptr, false);
    g_TablaCursores[157].Init(157, fCableT1, false, 0, nullptr, false);
    g_TablaCursores[158].Init(158, fCableT21, false, 0, nullptr, false);
    g_TablaCursores[159].Init(159, fNCableT, false, 0, nullptr, false);
    g_TablaCursores[160].Init(160, fBombaTrampa, false, 0, nullptr, false);
    g_TablaCursores[161].Init(161, fEspiaMirar, false, 0, nullptr, false);
    g_TablaCursores[162].Init(162, fEspiaVeAPunto, false, 0, nullptr, false);
    g_TablaCursores[163].Init(163, fNEspiaVeAPunto, false, 0, nullptr, false);
    g_TablaCursores[164].Init(164, fPtoMGen, false, 0, nullptr, false);
    g_TablaCursores[165].Init(165, fNPtoMGen, false, 0, nullptr, false);
    // These two are the cursors that AIInterrogar names in its Init. Both are replaceable, so with
    // the option on its valid and invalid cursors look the same, although the indices still
    // differ.
    g_TablaCursores[166].Init(166, fInterrogar, true, 0, nullptr, false);
    g_TablaCursores[167].Init(167, fNInterrogar, true, 0, nullptr, false);
    g_TablaCursores[168].Init(168, fTirachinas, true, 0, nullptr, false);
    g_TablaCursores[169].Init(169, fNTirachinas, true, 0, nullptr, false);
    g_TablaCursores[170].Init(170, fMuneco, false, 0, nullptr, false);
    g_TablaCursores[171].Init(171, fNMuneco, false, 0, nullptr, false);
    g_TablaCursores[172].Init(172, fSenuelo, false, 0, nullptr, false);
    g_TablaCursores[173].Init(173, fNSenuelo, false, 0, nullptr, false);
    g_TablaCursores[174].Init(174, fRobar0, false, 0, nullptr, false);
    g_TablaCursores[175].Init(175, fEscape, true, 0, nullptr, false);
    g_TablaCursores[176].Init(176, fInter1, false, 0, nullptr, false);
    g_TablaCursores[177].Init(177, fNarcotizar, false, 0, nullptr, false);
    g_TablaCursores[178].Init(178, fNNarcotizar, false, 0, nullptr, false);
    g_TablaCursores[179].Init(179, fZodiak0, false, 0, nullptr, false);
    g_TablaCursores[180].Init(180, fNZodiak0, false, 0, nullptr, false);
    g_TablaCursores[181].Init(181, fGolpearConBotella, false, 0, nullptr, false);
    g_TablaCursores[182].Init(182, fNGolpearConBotella, false, 0, nullptr, false);
    g_TablaCursores[183].Init(183, fPuntoParacaidas, true, 0, nullptr, false);
    g_TablaCursores[184].Init(184, fNPuntoParacaidas, true, 0, nullptr, false);
    // Used by AIDeslumbrar under the names Espejo and NEspejo. Entries 183 to 186 are all
    // replaceable.
    g_TablaCursores[185].Init(185, fEspejo, true, 0, nullptr, false);
    g_TablaCursores[186].Init(186, fNEspejo, true, 0, nullptr, false);
    g_TablaCursores[187].Init(187, fGarfio10, false, 0, nullptr, false);
    g_TablaCursores[188].Init(188, fNGarfio10, false, 0, nullptr, false);
    g_TablaCursores[189].Init(189, fEGarfio, false, 0, nullptr, false);
    g_TablaCursores[190].Init(190, fGarfio21, false, 0, nullptr, false);
    g_TablaCursores[191].Init(191, fNFlecha, false, 0, nullptr, false);
    g_TablaCursores[192].Init(192, fVolverConDueno, false, 0, nullptr, false);
    g_TablaCursores[193].Init(193, fBombaHumo, false, 0, nullptr, false);
    g_TablaCursores[194].Init(194, fNBombaHumo, false, 0, nullptr, false);
    g_TablaCursores[195].Init(195, fHumoVen, false, 0, nullptr, false);
    g_TablaCursores[196].Init(196, fBombaGas, false, 0, nullptr, false);
    g_TablaCursores[197].Init(197, fNBombaGas, false, 0, nullptr, false);
    g_TablaCursores[198].Init(198, fGasTransfer, false, 0, nullptr, false);
    g_TablaCursores[199].Init(199, fEscSab0, false, 0, nullptr, false);
    g_TablaCursores[200].Init(200, fNEscSab0, false, 0, nullptr, false);
    // The last entry written with a literal index. A new cursor goes after it and needs a frame
    // array, a name at the end of kNombres, a line here and a larger kNumCursores.
    g_TablaCursores[201].Init(201, fParaca, false, 0, nullptr, false);
    // The closing record: no frames, no contorno. Its index is written with the constant so that
    // it stays last when the table grows. EnTabla keeps callers away from it.
    g_TablaCursores[kNumCursores].Init(kNumCursores, nullptr, false, 0, nullptr, false);
}

namespace {
// Fills the table during static initialisation, before main; the comma expression exists only to
// run the call and give the constant a value. Within a file, globals are initialised in order of
// definition, so the table defined above is ready first. Between files the order is not fixed, so
// a global constructor elsewhere must not count on the table being filled.
const bool g_tablaCursoresLista = (InitTablaCursores(), true);
} // namespace

// Returns a pointer to a string literal, so the caller neither frees it nor has to copy it to keep
// it. An index outside the table gives null, which must be tested before the result is used as
// text.
const char* GetNombreCursor(int32_t i) { return EnTabla(i) ? kNombres[i] : nullptr; }

// Chooses between two libraries of bitmaps. Load asks for the same names from either of them, so
// both need the same set of bitmap names.
const char* GestorCursores::GetFichero(bool consola) {
    return consola ? "DATA\\INTERFAZ\\CURSORESCONSOLA.GRL" : "DATA\\INTERFAZ\\CURSORES.GRL";
}

// Reads the cursor library and connects its bitmaps to the table: it drops the previous library,
// reads the new file, works out the palettes, then looks up each frame and each contorno by name.
// Returns 0 when done and 1 when the library could not be created or read.
int GestorCursores::Load(bool consola) {
    // The old library goes first, so a load that fails leaves the manager without cursors and does
    // not bring back the earlier set. It also makes Load usable for switching between the two
    // files without a separate Release.
    Release();
    // The nothrow form gives null when the object's memory cannot be allocated, and that is what
    // the next test relies on; the ordinary form would throw instead.
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (!libreria) return 1;
    const char* ruta = GetFichero(consola);
    // Zero means success here, as in Load itself.
    if (libreria->Carga(ruta) != 0) {
        std::fprintf(stderr, "kstv2: the cursor library %s cannot be read; no cursor is drawn\n", ruta);
        // The half-made library is removed and the pointer cleared, because Release and the next
        // Load take a non-null pointer as a library to be taken down. No image has been stored in
        // the table yet, so there is nothing to forget.
        delete libreria;
        libreria = nullptr;
        return 1;
    }
    // Done once for the whole library, before its bitmaps are handed to the table. RGB565 is a
    // 16-bit pixel layout with 5 bits for red, 6 for green and 5 for blue.
    libreria->CalculaPaletas(FormatoRGB565);
    // Stops before the closing record, which has no frames to fill. The current frame and counter
    // are not touched, so after a reload an animation goes on from where it was.
    for (int32_t i = 0; i < kNumCursores; i++) {
        Cursor& c = g_TablaCursores[i];
        for (FotogramaCursor* f = c.primero; f && f->nombre; f++) f->imagen = libreria->GetBitmap(f->nombre);
        // Skips the records without a contorno name, so their contorno stays null and GetCursor
        // returns null for them.
        if (c.nombreContorno) c.contorno = libreria->GetBitmap(c.nombreContorno);
    }
    // Set last, once the table is filled. The error returns above do not reach it, and Release has
    // by then cleared the value from any earlier load.
    cargado = true;
    return 0;
}

// Undoes Load. It can be called repeatedly or with nothing loaded, since it leaves at once when
// there is no library; that early return also keeps it from clearing the shared table when this
// manager has loaded nothing.
void GestorCursores::Release() {
    if (!libreria) return;
    // This must come before the delete: the table holds plain pointers obtained from the library
    // and does not free them itself.
    OlvidaImagenes();
    delete libreria;
    libreria = nullptr;
    cargado = false;
}

GEBitmap* GestorCursores::GetImagen(int32_t i) const {
    if (EnTabla(i)) {
        const FotogramaCursor* f = Mostrado(i).actual;
        // The usual way out: the frame has its bitmap.
        if (f && f->imagen) return f->imagen;
        if (f && !f->nombre) return nullptr;
    }
    const FotogramaCursor* sustituto = g_TablaCursores[kSustituto].actual;
    return sustituto ? sustituto->imagen : nullptr;
}

// Returns the contorno, not the animated image that GetImagen gives. It is non-null only for the
// two lens cursors, and only after Load has found the bitmap.
GEBitmap* GestorCursores::GetCursor(int32_t i) const { return EnTabla(i) ? g_TablaCursores[i].contorno : nullptr; }

// Returns an animation to its first frame with its full time ahead. It acts on the record of the
// index itself and does not go through Mostrado, so with the noVioletas option on, resetting
// cursor 185 leaves the shared record 75 where it was.
void GestorCursores::ResetAnimacion(int32_t i) {
    if (!EnTabla(i)) return;
    g_TablaCursores[i].actual = g_TablaCursores[i].primero;
    // The counter has to go back with the frame; otherwise the first frame would inherit the calls
    // already counted and be cut short.
    g_TablaCursores[i].ticks = 0;
}

// Counts one tick for the cursor and moves to the next frame when the current one has had its
// time. Returns true only when the frame has changed, so a caller can tell whether the picture is
// different. The speed depends on how often it is called, since no clock is read.
bool GestorCursores::UpdateAnimacion(int32_t i) {
    if (!EnTabla(i)) return false;
    Cursor& c = Mostrado(i);
    FotogramaCursor* antes = c.actual;
    // A record without frames has nothing to advance, and the lines below read through this
    // pointer.
    if (!antes) return false;
    // The count is raised before the comparison, so a frame with 2 ticks stays for two calls: the
    // first makes it 1 and does nothing, the second makes it 2 and moves on. A value of 1 changes
    // frame on each call.
    if (++c.ticks >= antes->ticks) {
        // Stepping forward stays inside the array because a named frame is followed by another
        // frame or by the end frame. The name test matters for the lens cursors, whose only
        // element is the end frame: one step more would leave the array.
        if (antes->nombre && antes->imagen) c.actual = antes + 1;
        c.ticks = 0;
        // The wrap. Reaching the end frame, or a frame without a bitmap, returns to the start in
        // the same call, so neither becomes the current frame of a sequence that has a first
        // image. With Puerta1, the call that ends the final Puerta2 goes straight to Puerta1. If
        // the images were cleared in mid-loop, this also brings the record back to its first
        // frame.
        if (!c.actual->nombre || !c.actual->imagen) c.actual = c.primero;
    }
    // Compares frames, not bitmaps. A single-frame cursor wraps onto itself and gives false, while
    // two neighbouring entries with the same bitmap, like the repeated VehicT7, give true although
    // the picture is the same.
    return c.actual != antes;
}

// 1 for cursor 28, 2 for cursor 29 and 0 for the others. An index outside the table also gives 0,
// so the result alone does not tell a bad index from an ordinary cursor.
int32_t GestorCursores::GetTipoLupa(int32_t i) { return EnTabla(i) ? g_TablaCursores[i].tipoLupa : 0; }

// Reads the flag stored by Init and does not deduce it from the type or the contorno. It needs no
// library, so it answers the same before and after Load.
bool GestorCursores::IsLupa(int32_t i) { return EnTabla(i) && g_TablaCursores[i].lupa; }
