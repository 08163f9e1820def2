/*
 * Gives an error message its closing full stop; empty text stays empty.
 */
#include "app/ErrorBox.h"

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}
