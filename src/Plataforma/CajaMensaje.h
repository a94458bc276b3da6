// Message boxes: an SDL box when a display is there, else the text on standard error.
#pragma once

enum class BotonesCaja { Aceptar, AbortarReintentarIgnorar };
enum class RespuestaCaja { Aceptar, Abortar, Reintentar, Ignorar };

RespuestaCaja PlataformaCajaMensaje(const char* titulo, const char* texto, BotonesCaja botones);
