/*
 * Turns a query object into the backend's request, with the derived query supplying its name and
 * fields through virtual calls.
 */
#include "game/services/cloud_script.h"

namespace game {

Json CloudScriptQueryBase::ArgumentObject() const {
  Json arguments = Json::object();
  arguments["FunctionName"] = FunctionName();
  arguments["GeneratePlayStreamEvent"] = GeneratePlayStreamEvent();
  // Called last, so a query field named like either key above would replace it.
  WriteFields(arguments);
  return arguments;
}

backend::protocol::CloudFunctionRequest CloudScriptQueryBase::ToRequest() const {
  backend::protocol::CloudFunctionRequest request;
  request.functionName = FunctionName();
  request.functionParameter = ArgumentObject();
  request.generateEvent = GeneratePlayStreamEvent();
  return request;
}

}  // namespace game
