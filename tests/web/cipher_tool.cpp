// The desktop build's save cipher on the command line, for the browser tests:
//   tidepath_cipher decipher FILE   the plain text of an enciphered save file
//   tidepath_cipher encipher FILE   FILE's text enciphered as the game writes it
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "profile/DataEncryptor.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "decipher" && std::string(argv[1]) != "encipher")) {
    std::fprintf(stderr, "usage: tidepath_cipher decipher|encipher FILE\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tidepath_cipher: cannot read %s\n", argv[2]);
    return 2;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (std::string(argv[1]) == "encipher") {
    std::cout << tp::DataEncryptor::Encrypt(bytes);
    return 0;
  }
  // A plain file is handed back unchanged by Decrypt; here only enciphered text counts.
  if (!bytes.empty() && bytes.front() == '<') {
    std::fprintf(stderr, "tidepath_cipher: %s is plain XML, not enciphered\n", argv[2]);
    return 1;
  }
  auto plain = tp::DataEncryptor::Decrypt(bytes);
  if (!plain) {
    std::fprintf(stderr, "tidepath_cipher: %s\n", plain.ErrorMessage().c_str());
    return 1;
  }
  std::cout << plain.Value();
  return 0;
}
